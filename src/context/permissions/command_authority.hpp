#pragma once
// The command authority: decides, for every command that a page invokes,
// whether it goes to the application's dispatcher, to a plug-in (with the
// grants that allowed it), or is refused. Pure and thread-safe: it only reads
// the resolved grants.

#include <string>
#include <string_view>
#include <vector>

#include "context/permissions/permission_types.hpp"

namespace kav::permissions {

// The bridge's internal command that fetches a channel message's payload;
// it passes without consulting the set.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__bridge__|fetch_channel_data";

struct Caller {
  std::string_view window_label;
  std::string_view webview_label;
  bool local_origin = true;     // the page is served from the application's assets
  std::string_view remote_url;  // the page's address when !local_origin
};

struct AuthorityDecision {
  enum class Route { application, plugin, refused } route;
  std::string plugin;   // for Route::plugin: "shell", "dialog", "window", ...
  std::string command;  // for Route::plugin: "open", "message", ...
  std::vector<const CommandGrant*> grants;  // the grants that applied (scopes go with them)
  std::string refusal;  // for Route::refused: the exact error text
};

// "Command <name> not allowed by ACL".
std::string acl_refusal(std::string_view name);

AuthorityDecision decide_command(const ResolvedPermissions& resolved, std::string_view name,
                                 const Caller& caller);

}  // namespace kav::permissions
