// The tray icon, its menu and the window toggling, against scripted windows.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_app.hpp"
#include "shell/setup_app.hpp"
#include "temp_home.hpp"

namespace kav {
namespace {

using test::FakeApp;
using test::FakeWindow;
using Shown = FakeWindow::Shown;

// Builds the tray through setup_app with a boot that gives up almost at once, under a temporary
// home, then checks the tray's id and tooltip, its three menu items in order with their enabled
// flags, its icon and its menu handler.
TEST(SetupApp, BuildsTheTrayWithTheDefaultIcon) {
  // Declared first, so it is destroyed last: HOME and the data folders are restored, and the
  // folder removed, only after the app and the backend handle are gone.
  test::TempHome home;
  FakeApp app;
  // A boot that finds nothing to start ends quickly; its outcome is not checked here.
  BackendHandle backend =
      make_backend_handle(BootSettings{.port = 1, .boot_deadline = std::chrono::milliseconds(1)});
  ASSERT_TRUE(setup_app(app, backend));
  const auto& tray = app.tray();
  ASSERT_TRUE(tray);
  EXPECT_EQ(tray->id, "main");
  EXPECT_EQ(tray->tooltip, "Kavelund");
  // ASSERT rather than EXPECT, so the index loop below never reads past the end of the menu.
  ASSERT_EQ(tray->menu.size(), 3u);
  // Each tuple is id, text and enabled flag; the health item starts disabled and shows its
  // placeholder text.
  const std::vector<std::tuple<std::string, std::string, bool>> expected = {
      {"show", "Show / Hide", true},
      {"health", "Health: starting...", false},
      {"quit", "Quit Kavelund", true},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tray->menu[i].id, std::get<0>(expected[i]));
    EXPECT_EQ(tray->menu[i].text, std::get<1>(expected[i]));
    EXPECT_EQ(tray->menu[i].enabled, std::get<2>(expected[i]));
  }
  EXPECT_EQ(tray->icon.width, 16);
  EXPECT_EQ(tray->icon.height, 16);
  // The default window icon's pixels are copied into a byte vector, so the tray must carry exactly
  // those bytes at 16 by 16.
  const auto& icon = app.context().default_window_icon.rgba;
  EXPECT_EQ(tray->icon.rgba, std::vector<std::uint8_t>(icon.begin(), icon.end()));
  ASSERT_TRUE(tray->on_menu_event);

  // The boot task holds a clone until it ends; let it end inside the
  // temporary home.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms, for at most 10 seconds, until this handle is the only owner again, meaning
  // the boot task has dropped its clone; returning sooner would let that task outlive the TempHome
  // and write outside the temporary folder.
  while (backend.use_count() > 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(backend.use_count(), 1) << "the boot task did not end";
}

// When the tray cannot be built, setup_app returns the tray's error text unchanged and starts no
// boot.
TEST(SetupApp, ATrayErrorIsReturnedAndNoBootStarts) {
  FakeApp app;
  app.tray_failure = "no tray host";
  // No TempHome is needed: with no boot started, nothing is staged or logged.
  BackendHandle backend = make_backend_handle(BootSettings{.port = 1});
  const Status result = setup_app(app, backend);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "no tray host");
  // No boot task was started: nothing else holds the handle.
  EXPECT_EQ(backend.use_count(), 1);
}

// Each row gives a starting visibility and whether is_visible fails, and expects the resulting
// state, the exact order of window requests and whether focus was set.
TEST(TrayMenu, ShowHideTogglesWindowMain) {
  struct Row {
    const char* what;
    Shown before;
    bool visibility_fails;
    Shown after;
    std::vector<std::string> requests;
    bool focused;
  };
  // A minimised window counts as visible, so it is hidden; when is_visible fails, the toggle falls
  // back to showing and focusing.
  const Row rows[] = {
      {"shown is hidden", Shown::shown, false, Shown::hidden, {"is_visible", "hide"}, false},
      {"minimised counts as visible", Shown::minimised, false, Shown::hidden,
       {"is_visible", "hide"}, false},
      {"hidden is shown and focused", Shown::hidden, false, Shown::shown,
       {"is_visible", "show", "set_focus"}, true},
      {"unknown visibility shows", Shown::hidden, true, Shown::shown,
       {"is_visible", "show", "set_focus"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh app and window for each row, so the requests recorded in one row never carry over to
    // the next.
    FakeApp app;
    FakeWindow& window = app.add_window("main", row.before);
    window.visibility_fails = row.visibility_fails;
    handle_tray_menu_event(app, "show");
    EXPECT_EQ(window.shown(), row.after);
    EXPECT_EQ(window.requests(), row.requests);
    EXPECT_EQ(window.focused(), row.focused);
    // Show / Hide never exits the app.
    EXPECT_TRUE(app.exit_codes().empty());
  }
}

// Because a minimised window counts as visible, the first activation hides it and the second shows
// and focuses it, so it ends shown rather than minimised.
TEST(TrayMenu, TwoActivationsRestoreAMinimisedWindowAsShown) {
  FakeApp app;
  FakeWindow& window = app.add_window("main", Shown::minimised);
  handle_tray_menu_event(app, "show");
  handle_tray_menu_event(app, "show");
  EXPECT_EQ(window.shown(), Shown::shown);
  EXPECT_TRUE(window.focused());
}

// Failing requests do not break the sequence: show and set_focus are still sent, in order, after
// is_visible.
TEST(TrayMenu, WindowErrorsAreIgnored) {
  FakeApp app;
  FakeWindow& window = app.add_window("main", Shown::hidden);
  window.requests_fail = true;
  handle_tray_menu_event(app, "show");
  EXPECT_EQ(window.requests(), (std::vector<std::string>{"is_visible", "show", "set_focus"}));
}

// Only "quit" exits, and with code 0; "show" with no "main" window, the disabled "health" item and
// unknown ids all change nothing.
TEST(TrayMenu, QuitExitsWithZeroAndOtherIdsDoNothing) {
  FakeApp app;
  FakeWindow& other = app.add_window("settings", Shown::shown);
  handle_tray_menu_event(app, "show");  // no window "main": nothing happens
  handle_tray_menu_event(app, "health");
  handle_tray_menu_event(app, "unknown");
  EXPECT_TRUE(app.exit_codes().empty());
  // The window named "settings" receives no request for any of these ids.
  EXPECT_TRUE(other.requests().empty());
  handle_tray_menu_event(app, "quit");
  EXPECT_EQ(app.exit_codes(), std::vector<int>{0});
}

// focus_main_window sends only set_focus, whatever the argument list and working directory are,
// and never shows or restores the window.
TEST(FocusMainWindow, AsksForFocusOnlyAndIgnoresTheArguments) {
  struct Row {
    Shown shown;
    bool focused;
  };
  for (const Row row : {Row{Shown::shown, true}, Row{Shown::minimised, false},
                        Row{Shown::hidden, false}}) {
    FakeApp app;
    FakeWindow& window = app.add_window("main", row.shown);
    focus_main_window(app, {"kavelund://open", "--flag"}, "/tmp");
    EXPECT_EQ(window.requests(), std::vector<std::string>{"set_focus"});
    EXPECT_EQ(window.shown(), row.shown);  // never shown or restored
    // In the fake, focus takes only on a shown window, so minimised and hidden windows stay
    // unfocused.
    EXPECT_EQ(window.focused(), row.focused);
  }
  // With no window at all, the call must just return without failing.
  FakeApp empty;
  focus_main_window(empty, {}, "");  // no window: nothing to do
}

}  // namespace
}  // namespace kav
