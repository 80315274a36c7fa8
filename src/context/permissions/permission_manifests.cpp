/*
 * Builds the permission manifests from fixed per-key lists kept in a lazily built static table.
 * Each key lists its permission names and its default-set members. build_permission_manifests
 * turns every name into an "allow-" entry that allows its command and a "deny-" entry that denies
 * it. Local default members become allow identifiers, while members containing ':' stay as
 * written, because they reference another key's set. Resolution later walks these sets and entries
 * to produce grants.
 */
#include "context/permissions/permission_manifests.hpp"

#include <sstream>
#include <vector>

namespace kav::permissions {
namespace {

// A permission name and the command it covers (the same, except dialog's
// `ask` and `confirm`, which stand for `message`).
struct PermissionName {
  std::string name;
  std::string command;
};

struct ManifestSource {
  std::string_view key;
  std::vector<PermissionName> names;
  // Members of the default set: a permission name of this key, or another
  // key's set written "<key>:default".
  std::vector<std::string> defaults;
};

// Splits on runs of whitespace. Empty text gives an empty list, which is what core's command list
// and global-shortcut's defaults produce.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Only '_' is changed and case is kept, so "is_enabled" becomes "is-enabled".
std::string hyphenated(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

const std::vector<ManifestSource>& manifest_sources() {
  // The table is built on the first call and kept for the rest of the program. The language
  // guarantees that this static initialisation runs only once, even when callers run concurrently.
  static const std::vector<ManifestSource> sources = [] {
    std::vector<ManifestSource> s;
    // Default members are stored here as raw words. build_permission_manifests turns them into
    // identifiers later.
    auto add = [&s](std::string_view key, std::string_view commands, std::string_view defaults) {
      ManifestSource source{key, {}, words(defaults)};
      // For keys added through this helper, each permission name and the command it covers are the
      // same word.
      for (const std::string& command : words(commands)) source.names.push_back({command, command});
      s.push_back(std::move(source));
    };
    add("autostart", "disable enable is_enabled", "enable disable is_enabled");
    // core has no commands of its own. Its default set only references the default sets of the
    // other core keys, so "core:default" expands into all of them.
    add("core", "",
        "core:path:default core:event:default core:window:default core:webview:default "
        "core:app:default core:image:default core:resources:default core:menu:default "
        "core:tray:default");
    add("core:app",
        "app_hide app_show bundle_type default_window_icon fetch_data_store_identifiers "
        "framework_version identifier name register_listener remove_data_store remove_listener "
        "set_app_theme set_dock_visibility version",
        "version name framework_version identifier bundle_type register_listener remove_listener");
    add("core:event", "emit emit_to listen unlisten", "listen unlisten emit emit_to");
    add("core:image", "from_bytes from_path new rgba size", "new from_bytes from_path rgba size");
    add("core:menu",
        "append create_default get insert is_checked is_enabled items new popup prepend remove "
        "remove_at set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
        "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text",
        "new append prepend insert remove remove_at items get popup create_default set_as_app_menu "
        "set_as_window_menu text set_text is_enabled set_enabled set_accelerator "
        "set_as_windows_menu_for_nsapp set_as_help_menu_for_nsapp is_checked set_checked set_icon");
    add("core:path", "basename dirname extname is_absolute join normalize resolve resolve_directory",
        "resolve_directory resolve normalize join dirname extname basename is_absolute");
    add("core:resources", "close", "close");
    add("core:tray",
        "get_by_id new remove_by_id set_icon set_icon_as_template set_menu "
        "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible",
        "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible "
        "set_temp_dir_path set_icon_as_template set_show_menu_on_left_click");
    add("core:webview",
        "clear_all_browsing_data create_webview create_webview_window get_all_webviews "
        "internal_toggle_devtools print reparent set_webview_auto_resize "
        "set_webview_background_color set_webview_focus set_webview_position set_webview_size "
        "set_webview_zoom webview_close webview_hide webview_position webview_show webview_size",
        "get_all_webviews webview_position webview_size internal_toggle_devtools");
    add("core:window",
        "available_monitors center close create current_monitor cursor_position destroy "
        "get_all_windows hide inner_position inner_size internal_toggle_maximize is_always_on_top "
        "is_closable is_decorated is_enabled is_focused is_fullscreen is_maximizable is_maximized "
        "is_minimizable is_minimized is_resizable is_visible maximize minimize monitor_from_point "
        "outer_position outer_size primary_monitor request_user_attention scale_factor "
        "set_always_on_bottom set_always_on_top set_background_color set_badge_count "
        "set_badge_label set_closable set_content_protected set_cursor_grab set_cursor_icon "
        "set_cursor_position set_cursor_visible set_decorations set_effects set_enabled set_focus "
        "set_focusable set_fullscreen set_icon set_ignore_cursor_events set_max_size "
        "set_maximizable set_min_size set_minimizable set_overlay_icon set_position "
        "set_progress_bar set_resizable set_shadow set_simple_fullscreen set_size "
        "set_size_constraints set_skip_taskbar set_theme set_title set_title_bar_style "
        "set_visible_on_all_workspaces show start_dragging start_resize_dragging theme title "
        "toggle_maximize unmaximize unminimize",
        "get_all_windows scale_factor inner_position outer_position inner_size outer_size "
        "is_fullscreen is_minimized is_maximized is_focused is_decorated is_resizable "
        "is_maximizable is_minimizable is_closable is_visible is_enabled title current_monitor "
        "primary_monitor monitor_from_point available_monitors cursor_position theme "
        "is_always_on_top internal_toggle_maximize");
    // dialog is pushed directly because three names share one command: "allow-ask",
    // "allow-confirm" and "allow-message" all allow message. Its default member "message" becomes
    // "allow-message".
    s.push_back({"dialog",
                 {{"ask", "message"}, {"confirm", "message"}, {"message", "message"},
                  {"open", "open"}, {"save", "save"}},
                 words("message save open")});
    // The default list is empty, so "global-shortcut:default" adds no grants. Its commands have to
    // be referenced one at a time.
    add("global-shortcut", "is_registered register register_all unregister unregister_all", "");
    add("notification",
        "batch cancel check_permissions create_channel delete_channel get_active get_pending "
        "is_permission_granted list_channels notify permission_state register_action_types "
        "register_listener remove_active request_permission show",
        "is_permission_granted request_permission notify register_action_types register_listener "
        "cancel get_pending remove_active get_active check_permissions show batch list_channels "
        "delete_channel create_channel permission_state");
    add("process", "exit restart", "exit restart");
    // open is the only member of shell's default set. execute, kill, spawn and stdin_write are
    // reached only through their own allow references.
    add("shell", "execute kill open spawn stdin_write", "open");
    add("updater", "check download download_and_install install",
        "check download install download_and_install");
    return s;
  }();
  return sources;
}

}  // namespace

// For example, "set_icon" becomes "allow-set-icon".
std::string allow_identifier(std::string_view permission_name) {
  return "allow-" + hyphenated(permission_name);
}

std::string deny_identifier(std::string_view permission_name) {
  return "deny-" + hyphenated(permission_name);
}

// Produces one manifest per table key. Every manifest's default set is named "default", which is
// the identifier that resolution compares against to expand the set.
PermissionManifests build_permission_manifests() {
  PermissionManifests manifests;
  for (const ManifestSource& source : manifest_sources()) {
    PermissionManifest manifest;
    manifest.default_set.identifier = "default";
    for (const std::string& member : source.defaults) {
      // Another key's set is referenced as written; a local name stands for
      // its "allow-" permission.
      const bool foreign = member.find(':') != std::string::npos;
      // For example, core:window's "title" becomes "allow-title", while core's "core:path:default"
      // is kept as written.
      manifest.default_set.members.push_back(foreign ? member : allow_identifier(member));
    }
    for (const PermissionName& name : source.names) {
      // Fields are, in order: the identifier, the allowed commands and the denied commands. Each
      // entry covers the one command that its name maps to, for example "deny-ask" denies message.
      PermissionEntry allow{allow_identifier(name.name), {name.command}, {}};
      PermissionEntry deny{deny_identifier(name.name), {}, {name.command}};
      // emplace keeps the first entry stored under an identifier and ignores any later entry with
      // the same identifier.
      manifest.permissions.emplace(allow.identifier, std::move(allow));
      manifest.permissions.emplace(deny.identifier, std::move(deny));
    }
    manifests.emplace(std::string(source.key), std::move(manifest));
  }
  return manifests;
}

}  // namespace kav::permissions
