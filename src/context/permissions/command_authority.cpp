/*
 * Routes each command name that a page invokes. If the application declares no manifest of its
 * own, names without the "plugin:" prefix go to the application. A well-formed channel-fetch
 * command always passes. Any other plugin command passes only when no deny grant applies to the
 * caller and at least one allow grant does. A grant applies when its context fits the caller's
 * origin and one of its window or webview patterns matches the caller's label.
 */
#include "context/permissions/command_authority.hpp"

namespace kav::permissions {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

bool context_fits(const ExecutionContext& context, const Caller& caller) {
  if (context.local) return caller.local_origin;
  if (caller.local_origin) return false;
  // The URL pattern is compiled again on every call. If it fails to compile, no remote caller fits
  // the grant.
  auto pattern = WildcardPattern::compile(context.remote_url_pattern);
  return pattern && pattern->matches(caller.remote_url);
}

bool grant_applies(const CommandGrant& grant, const Caller& caller) {
  if (!context_fits(grant.context, caller)) return false;
  for (const WildcardPattern& pattern : grant.window_patterns) {
    if (pattern.matches(caller.window_label)) return true;
  }
  for (const WildcardPattern& pattern : grant.webview_patterns) {
    if (pattern.matches(caller.webview_label)) return true;
  }
  return false;
}

std::vector<const CommandGrant*> applying_grants(const CommandGrants& grants, std::string_view key,
                                                 const Caller& caller) {
  std::vector<const CommandGrant*> out;
  const auto found = grants.find(std::string(key));
  if (found == grants.end()) return out;
  for (const CommandGrant& grant : found->second) {
    if (grant_applies(grant, caller)) out.push_back(&grant);
  }
  return out;
}

// "plugin:<plugin>|<command>" -> the two parts; false when malformed.
bool split_plugin_command(std::string_view name, std::string& plugin, std::string& command) {
  // Precondition: name starts with "plugin:". Inputs such as "plugin:a|" and "plugin:|b" are
  // rejected. Only the first '|' splits the name, so "plugin:a|b|c" gives plugin "a" and command
  // "b|c".
  const std::string_view rest = name.substr(kPluginPrefix.size());
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return false;
  plugin = std::string(rest.substr(0, bar));
  command = std::string(rest.substr(bar + 1));
  return true;
}

}  // namespace

std::string acl_refusal(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

AuthorityDecision decide_command(const ResolvedPermissions& resolved, std::string_view name,
                                 const Caller& caller) {
  AuthorityDecision decision{AuthorityDecision::Route::refused, {}, {}, {}, {}};
  if (!name.starts_with(kPluginPrefix) && !resolved.app_manifest_present) {
    decision.route = AuthorityDecision::Route::application;
    return decision;
  }
  const bool well_formed = name.starts_with(kPluginPrefix) &&
                           split_plugin_command(name, decision.plugin, decision.command);
  if (well_formed && name == kChannelFetchCommand) {
    decision.route = AuthorityDecision::Route::plugin;
    return decision;
  }
  // Deny takes precedence: any applying deny grant refuses the command even when allow grants also
  // apply. A malformed name skips both lookups.
  if (well_formed && applying_grants(resolved.denied_commands, name, caller).empty()) {
    decision.grants = applying_grants(resolved.allowed_commands, name, caller);
    if (!decision.grants.empty()) {
      decision.route = AuthorityDecision::Route::plugin;
      return decision;
    }
  }
  // Clears the plug-in and command parts that the split may already have filled, so a refusal
  // carries only its route and text.
  decision.plugin.clear();
  decision.command.clear();
  decision.grants.clear();
  decision.refusal = acl_refusal(name);
  return decision;
}

}  // namespace kav::permissions
