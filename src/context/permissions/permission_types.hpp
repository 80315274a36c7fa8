#pragma once
// The records of the permission set: the manifests (what permissions exist
// per plug-in key) and the resolved grants (what the window "main" may call).
// Built once at start-up and read-only afterwards, so shared without locks.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/permissions/wildcard_pattern.hpp"

namespace kav::permissions {

// One permission: allows or denies named commands of its plug-in.
struct PermissionEntry {
  std::string identifier;  // "allow-..." or "deny-..."
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
};

// A named list of permission identifiers (the key's default set).
struct NamedPermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;
};

struct PermissionManifest {
  NamedPermissionSet default_set;
  std::map<std::string, PermissionEntry> permissions;  // by identifier
};

// Keyed by plug-in key ("dialog", "core:window", "core", ...).
using PermissionManifests = std::map<std::string, PermissionManifest>;

// Where the calling page comes from: the application's own assets, or a
// remote address matched by a URL pattern.
struct ExecutionContext {
  bool local = true;
  std::string remote_url_pattern;  // used only when !local

  friend bool operator==(const ExecutionContext&, const ExecutionContext&) = default;
};

// One way in which a command key is allowed (or denied).
struct CommandGrant {
  std::optional<std::uint64_t> scope_id;
  std::vector<WildcardPattern> window_patterns;
  std::vector<WildcardPattern> webview_patterns;
  ExecutionContext context;

  friend bool operator==(const CommandGrant&, const CommandGrant&) = default;
};

struct ScopeRecord {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

// Command key: "plugin:" + plug-in + "|" + command.
using CommandGrants = std::map<std::string, std::vector<CommandGrant>>;

struct ResolvedPermissions {
  CommandGrants allowed_commands;
  CommandGrants denied_commands;
  std::map<std::uint64_t, ScopeRecord> command_scopes;
  std::map<std::string, ScopeRecord> global_scopes;
  bool app_manifest_present = false;
};

// The whole set as the application context carries it.
struct PermissionSet {
  PermissionManifests manifests;
  ResolvedPermissions resolved;
};

}  // namespace kav::permissions
