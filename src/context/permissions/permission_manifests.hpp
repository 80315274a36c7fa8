#pragma once
// The 17 permission manifests, built from compact per-key command lists:
// every command name N yields the pair "allow-N'" / "deny-N'" (N' is N with
// "_" replaced by "-"), each covering exactly that one command.

#include <string>
#include <string_view>

#include "context/permissions/permission_types.hpp"

namespace kav::permissions {

// The name of core:app's command that answers the desktop framework's version.
inline constexpr std::string_view kFrameworkVersionCommand = "framework_version";

// "allow-" + name with underscores turned into hyphens.
std::string allow_identifier(std::string_view permission_name);
std::string deny_identifier(std::string_view permission_name);

PermissionManifests build_permission_manifests();

}  // namespace kav::permissions
