// The notification plug-in: this program shows no system notifications, and
// says so plainly. Permission queries answer "denied" so that a page that
// checks first never tries.
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/plugins/unsupported_plugin.hpp"

namespace kav::wv::plugins {

Plugin notification() {
  return unsupported_plugin("notification",
                            {
                                {"is_permission_granted", false},
                                {"request_permission", "denied"},
                                {"permission_state", "denied"},
                                {"check_permissions", {{"display", "denied"}}},
                                {"get_active", nlohmann::json::array()},
                                {"get_pending", nlohmann::json::array()},
                                {"list_channels", nlohmann::json::array()},
                            },
                            {"batch", "cancel", "create_channel", "delete_channel", "notify",
                             "register_action_types", "register_listener", "remove_active", "show"},
                            "Notifications are not supported by this program");
}

}  // namespace kav::wv::plugins
