// The data sources page in the program's own window, with the stand-in
// server beside it: connecting a sign-in connector hands the consent address
// to the system's URL opener (a fake xdg-open first on PATH records it),
// since the web view opens no windows of its own. The page's controls are
// found by role and name through the window's page script hook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "loopback_http.hpp"
#include "page_controls.hpp"
#include "process_helpers.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint16_t SERVER_PORT = 8000;
const std::string TITLE = "ORVIK AI Rodozererazu";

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
    env_["KAVELUND_BENCH_SCRIPT"] = test::page_controls_script().string();
  }

  void TearDown() override {
    // The web view's helper processes end a moment after their parent.
    std::vector<std::string> left = test::stop_leftover_children(20s, test::command_line);
    std::string names;
    for (const std::string& line : left) names += "\n  " + line;
    EXPECT_TRUE(left.empty()) << "process(es) outlived the program:" << names;
    if (HasFailure()) {
      const fs::path shot = fs::temp_directory_path() / "kav-data-sources-failure.png";
      test::run_capture("import -window root '" + shot.string() + "' 2>/dev/null");
      std::ifstream log(home_ / "program.log");
      std::cerr << "screen at the failure: " << shot << "\nprogram output (without the page's reports):\n";
      for (std::string line; std::getline(log, line);) {
        if (line.rfind("kavelund-bench ", 0) != 0) std::cerr << line << "\n";
      }
    }
    fs::remove_all(home_);
  }

  std::string opened_urls() const {
    std::ifstream in(opened_);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
  }, 120s);
  ASSERT_FALSE(window.empty()) << "no window";
  ASSERT_FALSE(test::poll_for([] {
    auto answer = test::http_get_local(SERVER_PORT, "/actuator/health");
    return answer && answer->status == 200 ? std::string("up") : std::string();
  }, 120s, 200ms).empty()) << "the stand-in server did not come up";
  test::PageControls page(home_ / "program.log", window);
  ASSERT_TRUE(page.wait_for({"button", "Data Sources"}, [](const auto&) { return true; }))
      << "the page reported no side bar: " << page.latest();

  // A first start opens the savings prompt over the window.
  ASSERT_TRUE(page.click({"button", "No Thanks"})) << page.latest();
  ASSERT_TRUE(page.wait_gone({"button", "No Thanks"})) << page.latest();
  ASSERT_TRUE(page.click({"button", "Data Sources"})) << page.latest();
  // The connector list arrives; the card opens to the sign-in steps and fields.
  ASSERT_TRUE(page.click({"button", "Google Drive", true})) << page.latest();
  ASSERT_TRUE(page.type_into({"textbox", "Client ID"}, "client-1")) << page.latest();
  ASSERT_TRUE(page.type_into({"textbox", "Client Secret"}, "secret-1")) << page.latest();
  ASSERT_TRUE(page.click({"button", "Connect"})) << page.latest();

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
