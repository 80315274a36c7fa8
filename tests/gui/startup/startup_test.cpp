// Start-up with real processes on a real (virtual) display: the window, the
// single instance hand-over, and the ways the program ends.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>

#include "process_helpers.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string TITLE = "ORVIK AI Rodozererazu";

class Startup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::become_subreaper(); }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    env_ = test::make_test_home(home_, "kav-startup-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // One user may run one copy: make sure no earlier copy holds the slot.
    ASSERT_TRUE(window_ids().empty()) << "a window with the title exists before the test";
  }

  void TearDown() override {
    // Nothing may outlive the program: the web view's helper processes end
    // when their connection closes (on a busy machine, seconds later), so
    // wait for that, then stop whatever is left and fail on it.
    std::vector<std::string> left = test::stop_leftover_children(20s, test::process_name);
    std::string names;
    for (const std::string& name : left) names += " " + name;
    EXPECT_TRUE(left.empty()) << "outlived the program:" << names;
    fs::remove_all(home_);
  }

  pid_t start_program() {
    return test::start_process({KAV_PROGRAM}, env_, (home_ / "program.log").string());
  }

  static std::string window_ids() {
    return test::run_capture("xdotool search --onlyvisible --name '^" + TITLE + "$' 2>/dev/null");
  }

  static std::string wait_for_window() {
    return test::poll_for([] { return window_ids(); }, 120s);
  }

  static std::string focused_window() { return test::run_capture("xdotool getwindowfocus 2>/dev/null"); }

  fs::path home_;
  std::map<std::string, std::string> env_;
};

TEST_F(Startup, WindowAppearsWithItsTitleSizeAndMinimumAndClosingItEndsTheProgram) {
  pid_t first = start_program();
  ASSERT_GT(first, 0);
  std::string window = wait_for_window();
  ASSERT_FALSE(window.empty()) << "no window titled \"" << TITLE << "\"";
  ASSERT_EQ(window.find('\n'), std::string::npos) << "more than one window: " << window;

  std::string info = test::run_capture("xwininfo -id " + window);
  EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 800"), std::string::npos) << info;
  std::string hints = test::run_capture("xprop -id " + window + " WM_NORMAL_HINTS");
  EXPECT_NE(hints.find("minimum size: 900 by 600"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("maximum size"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("program specified location"), std::string::npos) << hints;

  // The start page is drawn from the embedded assets: the window soon holds
  // many colours, not the web view's empty ground.
  std::string drawn = test::poll_for([&] {
    std::string colours = test::run_capture("import -window " + window + " -format %k info: 2>/dev/null");
    return !colours.empty() && std::stoi(colours) > 8 ? colours : std::string();
  }, 120s, 500ms);
  EXPECT_FALSE(drawn.empty()) << "the start page was not drawn";

  ASSERT_EQ(std::system((std::string(KAV_CLOSE_WINDOW) + " " + window).c_str()), 0);
  // The exit waits (bounded to 5 s) for the server's stop.
  auto code = test::wait_exit(first, 30s);
  ASSERT_TRUE(code) << "the program did not end after its window closed";
  EXPECT_EQ(*code, 0);
}

TEST_F(Startup, SecondStartHandsOverEndsWithZeroAndStartsNothing) {
  pid_t first = start_program();
  ASSERT_GT(first, 0);
  std::string window = wait_for_window();
  ASSERT_FALSE(window.empty());

  // Give the focus to another window, so the hand-over has something to do.
  pid_t other = test::start_process({"/usr/bin/xmessage", "-name", "kav-other", "other"}, env_);
  std::string other_window = test::poll_for(
      [] { return test::run_capture("xdotool search --onlyvisible --name '^kav-other$' 2>/dev/null"); }, 60s);
  ASSERT_FALSE(other_window.empty());
  test::run_capture("xdotool windowfocus --sync " + other_window);
  ASSERT_EQ(focused_window(), other_window);

  pid_t second = start_program();
  ASSERT_GT(second, 0);
  auto code = test::wait_exit(second, 30s);
  ASSERT_TRUE(code) << "the second copy did not end";
  EXPECT_EQ(*code, 0);

  // Orphans of the second copy would now be our children.
  std::vector<pid_t> children = test::live_children();
  std::sort(children.begin(), children.end());
  std::vector<pid_t> expected{first, other};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(children, expected) << "the second copy left a process behind";
  EXPECT_EQ(window_ids(), window) << "the second copy opened a window";

  std::string focused = test::poll_for([&] {
    std::string now = focused_window();
    return now == window ? now : std::string();
  }, 30s);
  EXPECT_EQ(focused, window) << "the first copy's window did not take the focus";

  kill(other, SIGTERM);
  test::wait_exit(other, 5s);
  // A termination request from the system ends the program like Quit.
  kill(first, SIGTERM);
  auto first_code = test::wait_exit(first, 30s);
  ASSERT_TRUE(first_code) << "the program ignored SIGTERM";
  EXPECT_EQ(*first_code, 0);
}

// Every termination request from the system ends the program like Quit, with
// code 0 and the exit work done (SIGTERM is covered above).
class StartupSignal : public Startup, public ::testing::WithParamInterface<int> {};

TEST_P(StartupSignal, TerminationRequestEndsTheProgram) {
  pid_t first = start_program();
  ASSERT_GT(first, 0);
  ASSERT_FALSE(wait_for_window().empty());
  kill(first, GetParam());
  auto code = test::wait_exit(first, 30s);
  ASSERT_TRUE(code) << "the program ignored signal " << GetParam();
  EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StartupSignal, ::testing::Values(SIGINT, SIGHUP),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGHUP"; });

}  // namespace
}  // namespace kav
