/*
 * Resolves capabilities into ResolvedPermissions. Each permission reference in a capability
 * becomes one CommandGrant, which carries the capability's compiled window and webview patterns,
 * its context and an optional scope id. The reference is then expanded through default sets down
 * to permission entries. Each entry's commands are filed under "plugin:<plugin>|<command>" keys in
 * the allowed or denied map. The first error stops resolution and is returned.
 * build_permission_set runs this over the built-in manifests and the single main-window
 * capability.
 */
#include "context/permissions/permission_resolution.hpp"

#include <algorithm>
#include <cstdint>

#include "context/permissions/permission_manifests.hpp"

namespace kav::permissions {
namespace {

// Depth 0 is the capability's own reference. Expansion deeper than 8 nested sets fails, rather
// than recursing without end.
constexpr int kMaxSetNesting = 8;  // sets name sets; a cycle must not loop

struct Resolver {
  const PermissionManifests& manifests;
  ResolvedPermissions resolved;
  // Scope ids start at 1 and increase by one for each scoped reference, so each scope record gets
  // its own key in command_scopes.
  std::uint64_t next_scope_id = 1;

  // Grants that compare equal collapse into one per command key. This happens, for example, when
  // two default sets reach the same allow entry with the same patterns and no scope.
  static void add_grant(CommandGrants& grants, const std::string& key, const CommandGrant& grant) {
    std::vector<CommandGrant>& list = grants[key];
    if (std::find(list.begin(), list.end(), grant) == list.end()) list.push_back(grant);
  }

  void apply_entry(std::string_view key, const PermissionEntry& entry, const CommandGrant& grant) {
    // For example, key "core:window" with command "title" is filed under "plugin:window|title".
    const std::string prefix = "plugin:" + plugin_name_of_key(key) + "|";
    for (const std::string& command : entry.allowed_commands) {
      add_grant(resolved.allowed_commands, prefix + command, grant);
    }
    for (const std::string& command : entry.denied_commands) {
      add_grant(resolved.denied_commands, prefix + command, grant);
    }
  }

  // `reference` is "<key>:<identifier>"; the key itself may hold colons.
  std::optional<std::string> apply_reference(std::string_view reference, const CommandGrant& grant,
                                             int depth) {
    if (depth > kMaxSetNesting) {
      return "permission sets nest too deeply at `" + std::string(reference) + "`";
    }
    // Splits at the last colon, so "core:window:default" gives key "core:window" and identifier
    // "default".
    const std::size_t colon = reference.rfind(':');
    if (colon == std::string_view::npos) {
      return "permission `" + std::string(reference) + "` names no plug-in key";
    }
    const std::string key(reference.substr(0, colon));
    const std::string identifier(reference.substr(colon + 1));
    const auto manifest = manifests.find(key);
    if (manifest == manifests.end()) return "unknown permission key `" + key + "`";

    if (identifier == manifest->second.default_set.identifier) {
      for (const std::string& member : manifest->second.default_set.members) {
        const bool foreign = member.find(':') != std::string::npos;
        // A local member such as "allow-title" is prefixed with this key. A member that already
        // contains a colon names its own key.
        const std::string target = foreign ? member : key + ":" + member;
        // Every nested expansion receives the same grant, so a scope given on a set reference
        // reaches every command under it. The first nested error is returned unchanged.
        if (auto error = apply_reference(target, grant, depth + 1)) return error;
      }
      return std::nullopt;
    }
    const auto entry = manifest->second.permissions.find(identifier);
    if (entry == manifest->second.permissions.end()) {
      return "unknown permission `" + std::string(reference) + "`";
    }
    apply_entry(key, entry->second, grant);
    return std::nullopt;
  }
};

// Stops at the first pattern that fails to compile and returns that pattern's error text.
Expected<std::vector<WildcardPattern>> compile_all(const std::vector<std::string>& texts) {
  std::vector<WildcardPattern> patterns;
  for (const std::string& text : texts) {
    auto compiled = WildcardPattern::compile(text);
    if (!compiled) return error_text(compiled.error());
    patterns.push_back(std::move(compiled).value());
  }
  return patterns;
}

}  // namespace

std::string plugin_name_of_key(std::string_view key) {
  constexpr std::string_view core_prefix = "core:";
  if (key.starts_with(core_prefix)) return std::string(key.substr(core_prefix.size()));
  return std::string(key);
}

// Builds the capability for the window "main". The second, scoped "shell:allow-execute" reference
// adds another grant for the execute command, this one carrying the sidecar scope record. It sits
// alongside the unscoped grant, since the two differ in scope_id.
Capability main_window_capability() {
  ScopeRecord ollama_sidecar;
  ollama_sidecar.allow.push_back(
      nlohmann::json{{"args", true}, {"name", "binaries/ollama"}, {"sidecar", true}});

  Capability capability;
  capability.identifier = "default";
  capability.windows = {"main"};
  capability.context = ExecutionContext{};  // local: the page comes from our own assets
  for (const char* reference :
       {"core:default", "autostart:default", "notification:default", "process:default",
        "updater:default", "dialog:allow-open", "global-shortcut:allow-register",
        "global-shortcut:allow-unregister", "shell:allow-open", "shell:allow-execute",
        "shell:allow-spawn", "shell:allow-kill", "shell:allow-stdin-write"}) {
    capability.permissions.push_back({reference, std::nullopt});
  }
  capability.permissions.push_back({"shell:allow-execute", std::move(ollama_sidecar)});
  return capability;
}

Expected<ResolvedPermissions> resolve_permissions(
    const PermissionManifests& manifests, const std::vector<Capability>& capabilities) {
  Resolver resolver{manifests, {}};
  resolver.resolved.app_manifest_present = false;  // the application declares no commands of its own
  for (const Capability& capability : capabilities) {
    auto windows = compile_all(capability.windows);
    if (!windows) return error_text(windows.error());
    auto webviews = compile_all(capability.webviews);
    if (!webviews) return error_text(webviews.error());

    for (const PermissionReference& reference : capability.permissions) {
      CommandGrant grant;
      // Each grant keeps its own copy of the capability's compiled patterns.
      grant.window_patterns = *windows;
      grant.webview_patterns = *webviews;
      grant.context = capability.context;
      if (reference.scope) {
        grant.scope_id = resolver.next_scope_id++;
        resolver.resolved.command_scopes.emplace(*grant.scope_id, *reference.scope);
      }
      if (auto error = resolver.apply_reference(reference.reference, grant, 0)) {
        return error_text(*error);
      }
    }
  }
  return std::move(resolver.resolved);
}

// Resolves the main-window capability against freshly built manifests. A failure here means the
// built-in tables are inconsistent.
Expected<PermissionSet> build_permission_set() {
  PermissionSet set;
  set.manifests = build_permission_manifests();
  auto resolved = resolve_permissions(set.manifests, {main_window_capability()});
  if (!resolved) return error_text(resolved.error());
  set.resolved = std::move(resolved).value();
  return set;
}

}  // namespace kav::permissions
