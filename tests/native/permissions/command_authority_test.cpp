// The command authority against the built-in grants: which page commands
// reach the dispatcher, which reach a plug-in and which are refused.

#include <gtest/gtest.h>

#include <string>

#include "context/permissions/command_authority.hpp"
#include "context/permissions/permission_resolution.hpp"

namespace kav::permissions {
namespace {

using Route = AuthorityDecision::Route;

// Builds the permission set once per process and hands every test the same resolved grants; a
// failed build throws, failing the first test that asks.
const ResolvedPermissions& grants() {
  static const ResolvedPermissions resolved = [] {
    auto built = build_permission_set();
    if (!built) throw std::runtime_error(built.error());
    // Only the resolved grants are kept; the rest of the built set is discarded.
    return std::move(built).value().resolved;
  }();
  return resolved;
}

// Asks for a decision for a local page, with both labels set to the given window and no URL.
AuthorityDecision decide(std::string_view name, std::string_view window = "main") {
  return decide_command(grants(), name, Caller{window, window, true, {}});
}

// Names without the exact lowercase "plugin:" prefix go to the application unchecked; plug-in
// names are looked up in the grants, and anything not granted is refused.
TEST(CommandAuthority, DecidesByNameForWindowMain) {
  struct Row {
    const char* name;
    Route route;
  };
  // "Plugin:dialog|open" goes to the application because the prefix check is case-sensitive.
  const Row rows[] = {
      // Application commands pass unchecked, known to the dispatcher or not.
      {"get_api_base", Route::application},
      {"check_health", Route::application},
      {"no_such_command", Route::application},
      {"", Route::application},
      {"Plugin:dialog|open", Route::application},
      // Dialog: only open, although the default set holds message and save.
      {"plugin:dialog|open", Route::plugin},
      {"plugin:dialog|message", Route::refused},
      {"plugin:dialog|save", Route::refused},
      {"plugin:dialog|confirm", Route::refused},
      {"plugin:dialog|ask", Route::refused},
      // Outside the built-in modules' default sets.
      {"plugin:window|close", Route::refused},
      {"plugin:window|set_title", Route::refused},
      {"plugin:webview|print", Route::refused},
      {"plugin:app|app_hide", Route::refused},
      {"plugin:window|is_visible", Route::plugin},
      {"plugin:app|version", Route::plugin},
      {"plugin:resources|close", Route::plugin},
      // The built-in modules are named without "core:".
      {"plugin:core:window|is_visible", Route::refused},
      // Global shortcut: register and unregister only.
      {"plugin:global-shortcut|register", Route::plugin},
      {"plugin:global-shortcut|unregister", Route::plugin},
      {"plugin:global-shortcut|register_all", Route::refused},
      {"plugin:global-shortcut|unregister_all", Route::refused},
      {"plugin:global-shortcut|is_registered", Route::refused},
      // All five shell commands pass the authority.
      {"plugin:shell|open", Route::plugin},
      {"plugin:shell|execute", Route::plugin},
      {"plugin:shell|spawn", Route::plugin},
      {"plugin:shell|kill", Route::plugin},
      {"plugin:shell|stdin_write", Route::plugin},
      // Granted without a provider: they pass and fail later.
      {"plugin:updater|check", Route::plugin},
      {"plugin:updater|download_and_install", Route::plugin},
      {"plugin:autostart|enable", Route::plugin},
      {"plugin:process|restart", Route::plugin},
      {"plugin:notification|notify", Route::plugin},
      // Malformed or unknown plug-in names.
      {"plugin:", Route::refused},
      {"plugin:shell", Route::refused},
      {"plugin:shell|", Route::refused},
      {"plugin:|open", Route::refused},
      {"plugin:shell|open ", Route::refused},
      {"plugin:SHELL|open", Route::refused},
      {"plugin:nosuch|thing", Route::refused},
      // The bridge's own channel fetch passes without the set.
      {"plugin:__bridge__|fetch_channel_data", Route::plugin},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AuthorityDecision decision = decide(row.name);
    EXPECT_EQ(decision.route, row.route);
    // A refusal quotes the name verbatim, as in "Command plugin:shell not allowed by ACL"; the
    // other routes carry no message.
    if (row.route == Route::refused) {
      EXPECT_EQ(decision.refusal, std::string("Command ") + row.name + " not allowed by ACL");
    } else {
      EXPECT_TRUE(decision.refusal.empty());
    }
  }
}

// A plug-in decision splits the name at "|" into plugin and command and carries the matching
// grants: dialog|open has a single unscoped grant, while shell|execute has two, the second bound
// to scope 1.
TEST(CommandAuthority, PluginRouteNamesPluginCommandAndScope) {
  const AuthorityDecision open = decide("plugin:dialog|open");
  EXPECT_EQ(open.plugin, "dialog");
  EXPECT_EQ(open.command, "open");
  ASSERT_EQ(open.grants.size(), 1u);
  EXPECT_FALSE(open.grants[0]->scope_id);

  const AuthorityDecision execute = decide("plugin:shell|execute");
  ASSERT_EQ(execute.grants.size(), 2u);
  EXPECT_EQ(execute.grants[1]->scope_id, std::optional<std::uint64_t>(1));
}

// Labels that differ from "main" by case, a prefix, an extra character or a leading space are
// refused every granted plug-in key, while application commands still pass.
TEST(CommandAuthority, OtherWindowsGetNoPluginCommand) {
  for (const char* label : {"", "Main", "main2", "mai", "settings", " main"}) {
    SCOPED_TRACE(label);
    for (const auto& [key, list] : grants().allowed_commands) {
      ASSERT_EQ(decide(key, label).route, Route::refused) << key;
    }
    EXPECT_EQ(decide("get_api_base", label).route, Route::application);
  }
}

// Every key in the resolved grants routes to the plug-in for "main", so the grant table and the
// authority agree on each entry.
TEST(CommandAuthority, EveryAllowedKeyPassesForMain) {
  for (const auto& [key, list] : grants().allowed_commands) {
    EXPECT_EQ(decide(key).route, Route::plugin) << key;
  }
}

// A command that passes for a local main-window call is refused when the caller is not local and
// comes with a remote URL, because every built-in grant is for local pages.
TEST(CommandAuthority, RemotePagesGetNoLocalGrant) {
  const AuthorityDecision decision =
      decide_command(grants(), "plugin:shell|open", Caller{"main", "main", false, "https://x.test/"});
  EXPECT_EQ(decision.route, Route::refused);
}

// Copying the allow list into the deny map under the same key makes the command refused, even
// though the allowance is still present.
TEST(CommandAuthority, DenialOutweighsAllowance) {
  ResolvedPermissions resolved = grants();
  resolved.denied_commands["plugin:dialog|open"] = resolved.allowed_commands["plugin:dialog|open"];
  EXPECT_EQ(decide_command(resolved, "plugin:dialog|open", Caller{"main", "main", true, {}}).route,
            Route::refused);
}

}  // namespace
}  // namespace kav::permissions
