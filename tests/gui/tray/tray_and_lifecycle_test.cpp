// The whole program on a virtual display with the stand-in server beside it:
// the tray's Quit, the page's first requests from the window's origin, the
// second start and the close button. Nothing may be left running after.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>
#include <sstream>

#include "process_helpers.hpp"
#include "loopback_http.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::uint16_t SERVER_PORT = 8000;
const std::string TITLE = "ORVIK AI Rodozererazu";
const std::string WINDOW_ORIGIN = "kavelund://localhost";
// Opens the stand-in's control interface (its journal) to this test only.
const std::string CONTROL_TOKEN = "tray-test-" + std::to_string(::getpid());

class WholeProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::become_subreaper(); }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_TRUE(test::port_frees_up(SERVER_PORT))
        << "port 8000 is in use: this test starts the stand-in server there; stop whatever "
           "listens on 127.0.0.1:8000 and run it again";
    ASSERT_TRUE(fs::exists(fs::path(KAV_SIDECAR_DIR) / "backend.jar"))
        << "the stand-in sidecar is missing: build the target standin_sidecar";
    env_ = test::make_test_home(home_, "kav-tray-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The stand-in the program starts inherits it and opens its journal to us.
    env_["STANDIN_CONTROL_TOKEN"] = CONTROL_TOKEN;
    ASSERT_TRUE(window_ids().empty()) << "a window titled \"" << TITLE << "\" exists already";
  }

  void TearDown() override {
    if (tray_host_ > 0) {
      kill(tray_host_, SIGTERM);
      test::wait_exit(tray_host_, 5s);
    }
    // Killing a program hands its children (the server) to us: repeat until
    // nothing is left, so no process outlives the test.
    std::vector<std::string> left = test::stop_leftover_children(0ms, test::command_line);
    std::string names;
    for (const std::string& line : left) names += "\n  " + line;
    EXPECT_TRUE(left.empty()) << "process(es) outlived the program:" << names;
    if (HasFailure()) {
      std::ifstream log(home_ / "data" / "Kavelund" / "logs" / "desktop-backend.log");
      std::cerr << "program output:\n" << program_log() << "\ndesktop log:\n"
                << std::string(std::istreambuf_iterator<char>(log), {});
    }
    fs::remove_all(home_);
  }

  pid_t start_program() {
    return test::start_process({KAV_PROGRAM}, env_, (home_ / "program.log").string());
  }

  // Starts the program and waits for its window. A copy that ends at once
  // handed over to another copy of this user (single instance).
  std::string start_first_copy(pid_t& program) {
    program = start_program();
    if (program <= 0) return {};
    bool ended = false;
    std::string window = test::poll_for([&] {
      if (!ended && test::wait_exit(program, 0ms)) ended = true;
      return ended ? std::string("ended") : window_ids();
    }, 120s);
    EXPECT_FALSE(ended) << "the program ended at once: another copy of it runs for this user "
                           "and took the start over; stop it and run the test again";
    return ended ? std::string() : window;
  }

  // Every window of the program on screen, menus included, one id a line.
  static std::set<std::string> lines(const std::string& text) {
    std::set<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) found.insert(line);
    }
    return found;
  }

  static std::string windows_of(pid_t program) {
    return test::run_capture("xdotool search --onlyvisible --pid " + std::to_string(program) + " 2>/dev/null");
  }

  static std::string window_ids() {
    return test::run_capture("xdotool search --onlyvisible --name '^" + TITLE + "$' 2>/dev/null");
  }

  // The stand-in answers healthy once the supervisor has started it.
  static bool wait_for_server(std::chrono::milliseconds bound) {
    return !test::poll_for([] {
              auto answer = test::http_get_local(SERVER_PORT, "/actuator/health");
              return answer && answer->status == 200 ? std::string("up") : std::string();
            }, bound, 200ms).empty();
  }

  // After the program ended: no server on the port and, once the web view's
  // helper processes have seen their parent go (a moment), no process of ours.
  void expect_nothing_left(std::vector<pid_t> allowed = {}) {
    EXPECT_FALSE(test::port_in_use(SERVER_PORT)) << "the server still listens on port 8000";
    std::vector<pid_t> children;
    const std::string settled = test::poll_for([&] {
      children = test::live_children();
      std::erase_if(children, [&](pid_t pid) {
        return std::find(allowed.begin(), allowed.end(), pid) != allowed.end();
      });
      return children.empty() ? std::string("none") : std::string();
    }, 20s);
    std::string names;
    for (pid_t pid : children) names += "\n  " + test::command_line(pid);
    EXPECT_FALSE(settled.empty()) << "process(es) left after the program ended:" << names;
  }

  std::string program_log() const {
    std::ifstream in(home_ / "program.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path home_;
  std::map<std::string, std::string> env_;
  pid_t tray_host_ = -1;
};

TEST_F(WholeProgram, TrayShowHideTogglesTheWindowAndQuitEndsWithZeroAndStopsTheServer) {
  // At the bottom right, clear of the window that opens at the top left.
  tray_host_ = test::start_process({"/usr/bin/trayer", "--edge", "bottom", "--align", "right",
                                    "--widthtype", "request", "--height", "32",
                                    "--SetDockType", "false", "--expand", "false"},
                                   env_);
  ASSERT_GT(tray_host_, 0);
  const std::string tray_window = test::poll_for(
      [] { return test::run_capture("xdotool search --onlyvisible --class '^trayer$' 2>/dev/null | head -1"); },
      60s);
  ASSERT_FALSE(tray_window.empty()) << "the tray host did not start";

  pid_t program = -1;
  ASSERT_FALSE(start_first_copy(program).empty()) << "no window";
  ASSERT_TRUE(wait_for_server(60s)) << "the stand-in server did not come up\n" << program_log();

  // The icon is the tray host's only client: its embedded window.
  const std::string icon = test::poll_for([&] {
    // The embedding socket is the host's only child wider than a pixel.
    std::string children = test::run_capture("xwininfo -children -id " + tray_window +
                                              " | grep -E '^ +0x' | grep -v ' 1x' | awk '{print $1}' | head -1");
    return children;
  }, 60s);
  ASSERT_FALSE(icon.empty()) << "no tray icon appeared in the tray host";

  // Opens the menu with a click and, once it is on screen (a window of the
  // program's that was not there before), picks an item with the keyboard:
  // Down reaches the first item ("Show / Hide"), Up wraps to the last ("Quit Kavelund").
  auto choose = [&](const std::string& key) {
    const std::set<std::string> before = lines(windows_of(program));
    test::run_capture("xdotool mousemove --window " + icon + " 8 8 click 1");
    const std::string menu = test::poll_for([&] {
      for (const std::string& id : lines(windows_of(program))) {
        if (!before.contains(id)) return id;
      }
      return std::string();
    }, 30s);
    if (!menu.empty()) test::run_capture("xdotool key " + key + " key Return");
    return !menu.empty();
  };

  ASSERT_TRUE(choose("Down")) << "the tray menu did not open";
  EXPECT_FALSE(test::poll_for([] { return window_ids().empty() ? std::string("hidden") : std::string(); },
                              30s).empty())
      << "Show / Hide did not hide the shown window";
  ASSERT_TRUE(choose("Down")) << "the tray menu did not open";
  EXPECT_FALSE(test::poll_for([] { return window_ids(); }, 30s).empty())
      << "Show / Hide did not show the hidden window again";

  ASSERT_TRUE(choose("Up")) << "the tray menu did not open";

  auto code = test::wait_exit(program, 15s);
  ASSERT_TRUE(code) << "the program did not end after Quit\n" << program_log();
  EXPECT_EQ(*code, 0);
  expect_nothing_left({tray_host_});
}

TEST_F(WholeProgram, PageTalksToTheServerSecondStartHandsOverAndClosingEndsIt) {
  pid_t program = -1;
  const std::string window = start_first_copy(program);
  ASSERT_FALSE(window.empty()) << "no window";
  ASSERT_TRUE(wait_for_server(60s)) << "the stand-in server did not come up\n" << program_log();

  // The page's own requests reach the server from the window's origin.
  json first_from_page;
  test::poll_for([&] {
    auto journal = test::http_get_local(SERVER_PORT, "/__standin/journal", {},
                                        std::string("X-Standin-Token: ") + CONTROL_TOKEN + "\r\n");
    if (!journal || journal->status != 200) return std::string();
    const json entries = json::parse(journal->body, nullptr, false);
    if (!entries.is_array()) return std::string();
    for (const json& entry : entries) {
      const json& headers = entry.value("headers", json::object());
      for (const auto& [name, value] : headers.items()) {
        if (value.is_string() && value.get<std::string>() == WINDOW_ORIGIN &&
            (name == "Origin" || name == "origin")) {
          first_from_page = entry;
          return std::string("seen");
        }
      }
    }
    return std::string();
  }, 60s, 500ms);
  ASSERT_TRUE(first_from_page.is_object()) << "no request from the page's origin reached the server";
  const std::string path = first_from_page.value("path", std::string("/"));

  // The server answers that origin's cross-origin reads.
  auto answer = test::http_get_local(SERVER_PORT, path, WINDOW_ORIGIN);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->headers["access-control-allow-origin"], WINDOW_ORIGIN) << path;

  // A second start hands over and ends with zero, starting nothing.
  pid_t second = start_program();
  ASSERT_GT(second, 0);
  auto second_code = test::wait_exit(second, 30s);
  ASSERT_TRUE(second_code) << "the second copy did not end";
  EXPECT_EQ(*second_code, 0);
  EXPECT_EQ(window_ids(), window) << "the second copy opened a window";

  // The close button ends the program and the server with it.
  ASSERT_EQ(std::system((std::string(KAV_CLOSE_WINDOW) + " " + window).c_str()), 0);
  auto code = test::wait_exit(program, 15s);
  ASSERT_TRUE(code) << "the program did not end after its window closed\n" << program_log();
  EXPECT_EQ(*code, 0);
  expect_nothing_left();
}

}  // namespace
}  // namespace kav
