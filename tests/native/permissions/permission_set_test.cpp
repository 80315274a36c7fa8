// The built-in permission set: the manifests and the grants of window "main"
// derived from them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "context/permissions/permission_manifests.hpp"
#include "context/permissions/permission_resolution.hpp"

namespace kav::permissions {
namespace {

// Builds the permission set once and reuses it; a failed build throws from the first call.
const PermissionSet& built_set() {
  static const PermissionSet set = [] {
    auto built = build_permission_set();
    if (!built) throw std::runtime_error(built.error());
    return std::move(built).value();
  }();
  return set;
}

// starts_with yields a bool, so each "allow-" id adds 1 and any other id adds 0.
std::size_t allow_entries(const PermissionManifest& manifest) {
  std::size_t count = 0;
  for (const auto& [id, entry] : manifest.permissions) count += id.starts_with("allow-");
  return count;
}

// Each key has the listed number of allow/deny pairs and default-set members; "core" has no pairs
// of its own, and global-shortcut's default set is empty.
TEST(PermissionManifests, EveryKeyHasTheListedPairsAndDefaultSet) {
  struct Row {
    const char* key;
    std::size_t pairs;
    std::size_t default_members;
  };
  const Row rows[] = {
      {"autostart", 3, 3},      {"core", 0, 9},           {"core:app", 14, 7},
      {"core:event", 4, 4},     {"core:image", 5, 5},     {"core:menu", 22, 22},
      {"core:path", 8, 8},      {"core:resources", 1, 1}, {"core:tray", 11, 11},
      {"core:webview", 18, 4},  {"core:window", 76, 26},  {"dialog", 5, 3},
      {"global-shortcut", 5, 0}, {"notification", 16, 16}, {"process", 2, 2},
      {"shell", 5, 1},          {"updater", 4, 4},
  };
  const PermissionManifests& manifests = built_set().manifests;
  // The size matches the row count and each row is found below, so no key is missing or extra.
  EXPECT_EQ(manifests.size(), std::size(rows));
  std::size_t pairs = 0;
  std::size_t entries = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const auto found = manifests.find(row.key);
    ASSERT_NE(found, manifests.end());
    const PermissionManifest& manifest = found->second;
    EXPECT_EQ(allow_entries(manifest), row.pairs);
    // Entries come only in pairs: for example, core:window's 76 allow entries mean 152 entries in
    // all.
    EXPECT_EQ(manifest.permissions.size(), 2 * row.pairs);
    EXPECT_EQ(manifest.default_set.identifier, "default");
    EXPECT_EQ(manifest.default_set.description, "");
    EXPECT_EQ(manifest.default_set.members.size(), row.default_members);
    pairs += allow_entries(manifest);
    entries += manifest.permissions.size();
  }
  // Summed over the rows, 199 pairs give 398 entries.
  EXPECT_EQ(pairs, 199u);
  EXPECT_EQ(entries, 398u);
}

// Each allow-X entry allows exactly one command and has a deny-X twin that denies the same
// command; every other entry must be a deny- entry that denies one command.
TEST(PermissionManifests, EntriesPairUpAndCoverOneCommandEach) {
  for (const auto& [key, manifest] : built_set().manifests) {
    for (const auto& [id, entry] : manifest.permissions) {
      SCOPED_TRACE(key + ":" + id);
      EXPECT_EQ(entry.identifier, id);
      if (id.starts_with("allow-")) {
        EXPECT_EQ(entry.allowed_commands.size(), 1u);
        EXPECT_TRUE(entry.denied_commands.empty());
        // substr(6) drops the six characters of "allow-", so "allow-open" yields the twin
        // "deny-open".
        const std::string twin = "deny-" + id.substr(6);
        ASSERT_TRUE(manifest.permissions.contains(twin));
        EXPECT_EQ(manifest.permissions.at(twin).denied_commands, entry.allowed_commands);
      } else {
        EXPECT_TRUE(id.starts_with("deny-"));
        EXPECT_EQ(entry.denied_commands.size(), 1u);
        EXPECT_TRUE(entry.allowed_commands.empty());
      }
    }
  }
}

// Kebab-case ids map to snake-case command names, and several of dialog's ids share the single
// command "message".
TEST(PermissionManifests, NamesMapToCommands) {
  const PermissionManifests& m = built_set().manifests;
  EXPECT_EQ(m.at("updater").permissions.at("allow-download-and-install").allowed_commands,
            std::vector<std::string>{"download_and_install"});
  // Dialog's ask and confirm stand for message.
  for (const char* id : {"allow-ask", "allow-confirm", "allow-message"}) {
    EXPECT_EQ(m.at("dialog").permissions.at(id).allowed_commands,
              std::vector<std::string>{"message"});
  }
  EXPECT_EQ(m.at("dialog").permissions.at("deny-confirm").denied_commands,
            std::vector<std::string>{"message"});
  // Dialog's default set names message, save and open in that order, although only open is granted
  // to the window.
  EXPECT_EQ(m.at("dialog").default_set.members,
            (std::vector<std::string>{"allow-message", "allow-save", "allow-open"}));
  EXPECT_EQ(m.at("shell").default_set.members, std::vector<std::string>{"allow-open"});
  // Core's default set is made of other keys' default sets, starting with core:path and ending
  // with core:tray.
  EXPECT_EQ(m.at("core").default_set.members.front(), "core:path:default");
  EXPECT_EQ(m.at("core").default_set.members.back(), "core:tray:default");
  // allow_identifier builds the id of the allow entry for the framework version command, which
  // core:app holds.
  EXPECT_TRUE(m.at("core:app").permissions.contains(
      allow_identifier(kFrameworkVersionCommand)));
}

// The main-window capability resolves to 121 keys and 122 grants, because only shell|execute has
// two grants; each grant binds window "main" alone, names no webview and serves only local pages.
TEST(ResolvedPermissions, GrantsOfWindowMain) {
  const ResolvedPermissions& r = built_set().resolved;
  EXPECT_FALSE(r.app_manifest_present);
  EXPECT_TRUE(r.denied_commands.empty());
  EXPECT_TRUE(r.global_scopes.empty());
  EXPECT_EQ(r.allowed_commands.size(), 121u);

  std::size_t grants = 0;
  std::map<std::string, std::size_t> keys_per_plugin;
  for (const auto& [key, list] : r.allowed_commands) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(key.starts_with("plugin:"));
    // The plug-in name lies between the seven characters of "plugin:" and the "|": for
    // "plugin:dialog|open", find returns 13, giving the 6 characters "dialog".
    keys_per_plugin[key.substr(7, key.find('|') - 7)]++;
    grants += list.size();
    for (const CommandGrant& grant : list) {
      ASSERT_EQ(grant.window_patterns.size(), 1u);
      EXPECT_EQ(grant.window_patterns[0].text(), "main");
      EXPECT_TRUE(grant.webview_patterns.empty());
      EXPECT_TRUE(grant.context.local);
    }
    if (key != "plugin:shell|execute") {
      ASSERT_EQ(list.size(), 1u);
      EXPECT_FALSE(list[0].scope_id.has_value());
    }
  }
  EXPECT_EQ(grants, 122u);
  // Core modules keep their default-set sizes with "core:" dropped (app 7, window 26, webview 4),
  // while dialog, global-shortcut and shell differ from theirs; the counts add up to the 121 keys.
  const std::map<std::string, std::size_t> expected_per_plugin = {
      {"app", 7},       {"autostart", 3}, {"dialog", 1},        {"event", 4},
      {"global-shortcut", 2}, {"image", 5}, {"menu", 22},       {"notification", 16},
      {"path", 8},      {"process", 2},   {"resources", 1},     {"shell", 5},
      {"tray", 11},     {"updater", 4},   {"webview", 4},       {"window", 26},
  };
  EXPECT_EQ(keys_per_plugin, expected_per_plugin);

  // shell|execute's first grant is unscoped, and its second refers to scope 1.
  const auto& execute = r.allowed_commands.at("plugin:shell|execute");
  ASSERT_EQ(execute.size(), 2u);
  EXPECT_FALSE(execute[0].scope_id.has_value());
  EXPECT_EQ(execute[1].scope_id, std::optional<std::uint64_t>(1));
  EXPECT_TRUE(r.allowed_commands.contains(
      "plugin:app|" + std::string(kFrameworkVersionCommand)));
}

// The only command scope, id 1, allows a single entry naming a sidecar binary with arguments
// allowed, compared as its compact JSON text, and denies nothing.
TEST(ResolvedPermissions, ScopeOneNamesTheOllamaSidecar) {
  const ResolvedPermissions& r = built_set().resolved;
  ASSERT_EQ(r.command_scopes.size(), 1u);
  const ScopeRecord& scope = r.command_scopes.at(1);
  ASSERT_EQ(scope.allow.size(), 1u);
  EXPECT_EQ(scope.allow[0].dump(), R"({"args":true,"name":"binaries/ollama","sidecar":true})");
  EXPECT_TRUE(scope.deny.empty());
}

// Faults in a capability come back as errors whose text holds a known part: a window pattern with
// an unclosed "[", a key with no manifest, and an entry missing from an existing manifest.
TEST(ResolvePermissions, FaultsOfTheBuiltInDataAreErrors) {
  const PermissionManifests manifests = build_permission_manifests();
  struct Row {
    const char* what;
    Capability capability;
    const char* error_part;
  };
  // Each case starts from the main-window capability and changes one thing.
  Capability bad_window = main_window_capability();
  bad_window.windows = {"ma[in"};
  Capability unknown_key = main_window_capability();
  unknown_key.permissions.push_back({"nosuch:allow-x", std::nullopt});
  Capability unknown_entry = main_window_capability();
  unknown_entry.permissions.push_back({"dialog:allow-print", std::nullopt});
  const Row rows[] = {
      {"malformed window pattern", bad_window, "unclosed character class"},
      {"unknown key", unknown_key, "unknown permission key `nosuch`"},
      {"unknown entry", unknown_entry, "unknown permission `dialog:allow-print`"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto resolved = resolve_permissions(manifests, {row.capability});
    ASSERT_FALSE(resolved);
    EXPECT_NE(resolved.error().find(row.error_part), std::string::npos) << resolved.error();
  }
}

// Adding "core:default" to core's own default set makes the set contain itself, so resolution
// stops with a nesting-depth error instead of recursing without end.
TEST(ResolvePermissions, ASetThatNamesItselfEndsWithAnError) {
  PermissionManifests manifests = build_permission_manifests();
  manifests["core"].default_set.members.push_back("core:default");
  auto resolved = resolve_permissions(manifests, {main_window_capability()});
  ASSERT_FALSE(resolved);
  EXPECT_NE(resolved.error().find("nest too deeply"), std::string::npos);
}

}  // namespace
}  // namespace kav::permissions
