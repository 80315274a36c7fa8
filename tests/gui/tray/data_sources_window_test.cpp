// The data sources page in the program's own window, with the stand-in
// server beside it: connecting a sign-in connector hands the consent address
// to the system's URL opener (a fake xdg-open first on PATH records it),
// since the web view opens no windows of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "loopback_http.hpp"
#include "process_helpers.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint16_t SERVER_PORT = 8000;
const std::string TITLE = "ORVIK AI Rodozererazu";

// Places in the 1280 x 800 window (the page's fixed layout): the side bar's
// "Data Sources" entry and, with the stand-in's first list (one source
// connected), the head of the "Google Drive" card.
constexpr int NAV_DATA_SOURCES_X = 130, NAV_DATA_SOURCES_Y = 640;
constexpr int GDRIVE_CARD_X = 560, GDRIVE_CARD_Y = 587;

class DataSourcesWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::become_subreaper(); }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_TRUE(test::port_frees_up(SERVER_PORT)) << "port 8000 is in use: this test starts the stand-in server there";
    ASSERT_TRUE(fs::exists(fs::path(KAV_SIDECAR_DIR) / "backend.jar"))
        << "the stand-in sidecar is missing: build the target standin_sidecar";
    env_ = test::make_test_home(home_, "kav-sources-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    opened_ = home_ / "opened-urls";
    const fs::path bin = home_ / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened_.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    env_["PATH"] = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
  }

  void TearDown() override {
    // The web view's helper processes end a moment after their parent.
    std::vector<std::string> left = test::stop_leftover_children(5s, test::command_line);
    std::string names;
    for (const std::string& line : left) names += "\n  " + line;
    EXPECT_TRUE(left.empty()) << "process(es) outlived the program:" << names;
    if (HasFailure()) {
      const fs::path shot = fs::temp_directory_path() / "kav-data-sources-failure.png";
      test::run_capture("import -window root '" + shot.string() + "' 2>/dev/null");
      std::ifstream log(home_ / "program.log");
      std::cerr << "screen at the failure: " << shot << "\nprogram output:\n"
                << std::string(std::istreambuf_iterator<char>(log), {});
    }
    fs::remove_all(home_);
  }

  std::string opened_urls() const {
    std::ifstream in(opened_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void click(const std::string& window, int x, int y) {
    test::run_capture("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click 1");
  }

  fs::path home_;
  fs::path opened_;
  std::map<std::string, std::string> env_;
};

TEST_F(DataSourcesWindow, ConnectButtonHandsTheSignInAddressToTheUrlOpener) {
  const pid_t program = test::start_process({KAV_PROGRAM}, env_, (home_ / "program.log").string());
  ASSERT_GT(program, 0);
  const std::string window = test::poll_for([] {
    return test::run_capture("xdotool search --onlyvisible --name '^" + TITLE + "$' 2>/dev/null | head -1");
  }, 30s);
  ASSERT_FALSE(window.empty()) << "no window";
  ASSERT_FALSE(test::poll_for([] {
    auto answer = test::http_get_local(SERVER_PORT, "/actuator/health");
    return answer && answer->status == 200 ? std::string("up") : std::string();
  }, 60s, 200ms).empty()) << "the stand-in server did not come up";
  std::this_thread::sleep_for(3s);  // the page's first requests and paint

  // A first start opens the savings prompt over the window; a click beside
  // its panel closes it, the next one reaches the side bar.
  click(window, NAV_DATA_SOURCES_X, NAV_DATA_SOURCES_Y);
  std::this_thread::sleep_for(1s);
  click(window, NAV_DATA_SOURCES_X, NAV_DATA_SOURCES_Y);
  std::this_thread::sleep_for(3s);  // the connector list arrives
  click(window, GDRIVE_CARD_X, GDRIVE_CARD_Y);
  std::this_thread::sleep_for(1s);
  // From the card's head: its three step links, then the two fields.
  test::run_capture("xdotool key --delay 150 Tab Tab Tab Tab type --delay 30 client-1");
  test::run_capture("xdotool key Tab type --delay 30 secret-1");
  test::run_capture("xdotool key Return");

  const std::string opened = test::poll_for([&] { return opened_urls(); }, 30s, 250ms);
  EXPECT_EQ(opened, "http://127.0.0.1:8000/v1/connectors/gdrive/oauth/start\n");
  EXPECT_EQ(opened.find("secret-1"), std::string::npos) << "a secret reached the address";

  ASSERT_EQ(std::system((std::string(KAV_CLOSE_WINDOW) + " " + window).c_str()), 0);
  auto code = test::wait_exit(program, 15s);
  ASSERT_TRUE(code) << "the program did not end after its window closed";
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace kav
