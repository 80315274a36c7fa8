#pragma once
// Turns the manifests and the capabilities of the application's windows into
// the resolved grants that the command authority consults.

#include <optional>
#include <string>
#include <vector>

#include "context/permissions/permission_types.hpp"
#include "runtime/expected.hpp"

namespace kav::permissions {

// "<key>:<identifier>", e.g. "dialog:allow-open" or "core:window:default";
// an optional scope goes with every grant that this reference adds.
struct PermissionReference {
  std::string reference;
  std::optional<ScopeRecord> scope;
};

// What a group of windows may call.
struct Capability {
  std::string identifier;
  std::vector<std::string> windows;   // wildcard patterns on window labels
  std::vector<std::string> webviews;  // wildcard patterns on webview labels
  ExecutionContext context;
  std::vector<PermissionReference> permissions;
};

// The one capability of this application: what the window "main" may call.
Capability main_window_capability();

// "core:window" -> "window": built-in modules drop the "core:" prefix.
std::string plugin_name_of_key(std::string_view key);

// Fails only on a malformed window or webview pattern or a reference that
// names no manifest entry (both are faults of the built-in data).
Expected<ResolvedPermissions> resolve_permissions(
    const PermissionManifests& manifests, const std::vector<Capability>& capabilities);

// The manifests and the grants of main_window_capability() together.
Expected<PermissionSet> build_permission_set();

}  // namespace kav::permissions
