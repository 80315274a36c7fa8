/*
 * Builds the tray icon and its three-item menu, routes menu clicks to the window toggle or the
 * exit, and only then starts the automatic server boot as a detached task. If creating the tray
 * fails, that error is returned and no boot starts.
 */
#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include "shell/setup_app.hpp"

#include "context/application_context.hpp"
#include "runtime/runtime.hpp"
#include "supervisor/boot_loop.hpp"

namespace kav {
namespace {

wv::TrayIconImage tray_image(const DefaultIcon& icon) {
  // Copies the icon's RGBA bytes into a vector the tray owns, sized by DefaultIcon's fixed width
  // and height.
  return wv::TrayIconImage{DefaultIcon::WIDTH, DefaultIcon::HEIGHT,
                           std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end())};
}

}  // namespace

Status setup_app(wv::AppHandle& app, BackendHandle backend) {
  wv::TraySpec tray;
  tray.id = std::string(TRAY_ID);
  tray.icon = tray_image(app.context().default_window_icon);
  tray.tooltip = std::string(TRAY_TOOLTIP);
  // The health item keeps its first text for the whole run.
  tray.menu = {
      {"show", "Show / Hide", true},
      {"health", "Health: starting...", false},
      {"quit", "Quit Kavelund", true},
  };
  tray.on_menu_event = handle_tray_menu_event;
  if (Status built = app.create_tray(std::move(tray)); !built) return built;

  // Detached, so the hook returns right away and the main thread never waits on the boot.
  runtime::spawn_detached(auto_start_backend(std::move(backend)));
  return ok();
}

void handle_tray_menu_event(wv::AppHandle& app, const std::string& item_id) {
  if (item_id == "show") {
    wv::Window* window = app.window(std::string(MAIN_WINDOW_LABEL));
    if (window == nullptr) return;
    // A failed visibility query counts as hidden, so the click shows and focuses the window
    // instead of hiding it.
    const Expected<bool> visible = window->is_visible();
    if (visible && *visible) {
      (void)window->hide();
    } else {
      (void)window->show();
      (void)window->set_focus();
    }
  } else if (item_id == "quit") {
    app.exit(0);
  }
}

void focus_main_window(wv::AppHandle& app, std::vector<std::string>, std::string) {
  if (wv::Window* window = app.window(std::string(MAIN_WINDOW_LABEL))) {
    (void)window->set_focus();
  }
}

}  // namespace kav
