// The tray icon with its menu, the window toggling behind it, and the start of
// the server when the application is ready. All three run on the main thread
// and never wait on asynchronous work.
#pragma once

#include <string>
#include <vector>

#include "platform/webview/app_handle.hpp"
#include "runtime/expected.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

inline constexpr std::string_view MAIN_WINDOW_LABEL = "main";
inline constexpr std::string_view TRAY_ID = "main";
inline constexpr std::string_view TRAY_TOOLTIP = "Kavelund";

// The setup hook: builds the tray icon (tooltip "Kavelund"; items "Show /
// Hide", "Health: starting..." greyed out, "Quit Kavelund"), then starts
// auto_start_backend as a detached task. A tray error is returned before the
// boot starts.
Status setup_app(wv::AppHandle& app, BackendHandle backend);

// "show" toggles window "main" (a minimised window counts as visible and is
// hidden); "quit" asks the application to exit with code 0; other ids do
// nothing. Window errors are ignored; a missing window is no error.
void handle_tray_menu_event(wv::AppHandle& app, const std::string& item_id);

// The second start's callback: focuses window "main" if it exists. The
// second copy's arguments and folder are not read.
void focus_main_window(wv::AppHandle& app, std::vector<std::string> args, std::string cwd);

}  // namespace kav
