// The bridge and the exit path in a real web view on a virtual display.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "process_helpers.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using nlohmann::json;

class Bridge : public ::testing::Test {
 protected:
  // Descendants whose parent exits, such as the restarted copy or the web engine's helpers, are
  // reparented to this process rather than to init. TearDown can then find any that outlive the
  // app.
  static void SetUpTestSuite() { test::become_subreaper(); }
  void SetUp() override {
    // Each test gets its own home and environment, named after the test.
    env_ = test::make_test_home(home_, "kav-bridge-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read and appended by the app's restart mode; the restart test reads the steps from it.
    env_["KAV_TEST_MARKER"] = (home_ / "marker").string();
  }
  void TearDown() override {
    // A restarted copy and the web engine's helpers end on their own, which
    // can take seconds on a busy machine.
    std::vector<std::string> left = test::stop_leftover_children(20s, test::command_line);
    std::string names;
    for (const std::string& line : left) names += "\n  " + line;
    EXPECT_TRUE(left.empty()) << "process(es) outlived the test app:" << names;
    fs::remove_all(home_);
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path home_;
  std::map<std::string, std::string> env_;
};

TEST_F(Bridge, PageSeesOnlyWhatTheContractPromises) {
  fs::path log = home_ / "out.log";
  pid_t app = test::start_process({KAV_BRIDGE_APP, "bridge"}, env_, log.string());
  ASSERT_GT(app, 0);
  auto code = test::wait_exit(app, 60s);
  std::string output = read(log);
  ASSERT_TRUE(code) << output;
  EXPECT_EQ(*code, 0) << output;
  auto start = output.find("REPORT ");
  ASSERT_NE(start, std::string::npos) << output;
  // The JSON runs from just after "REPORT " (7 characters) to the end of that line.
  json report = json::parse(output.substr(start + 7, output.find('\n', start) - start - 7));

  EXPECT_TRUE(report["present"]);
  EXPECT_TRUE(report["frozen"]);
  EXPECT_TRUE(report["notReplaceable"]);
  EXPECT_FALSE(report["inlineScriptRan"]) << "the policy with script hashes must block inline scripts";
  EXPECT_TRUE(report["echoMatches"]) << report["echo"].dump();
  EXPECT_TRUE(report["rejectionMatches"]) << report["rejection"].dump();
  // A lone surrogate arrives as the U+FFFD bytes. The literal is split so that "b" is not read as
  // one more hex digit of \xBD.
  EXPECT_EQ(report["surrogate"], (json{{"ok", true}, {"v", "a\xEF\xBF\xBD" "b"}}));
  EXPECT_TRUE(report["keyNeverSeen"]) << "the run's key passed through a function the page replaced";
  EXPECT_GT(report["textsSeen"], 0) << "the page's hooks saw nothing at all";
  EXPECT_EQ(report["deepArgs"],
            (json{{"ok", false}, {"e", "the arguments of command echo are nested more than 512 levels deep"}}));
  EXPECT_EQ(report["notFound"], (json{{"ok", false}, {"e", "command no_such_command not found"}}));
  EXPECT_EQ(report["refused"],
            (json{{"ok", false}, {"e", "Command plugin:dialog|message not allowed by ACL"}}));
  EXPECT_EQ(report["slow"], (json{{"ok", true}, {"v", "later"}}));
  EXPECT_EQ(report["dropped"], (json{{"ok", false}, {"e", "command dropped ended without an answer"}}));
  // Equal counts show that neither forged message reached the invoke handler.
  EXPECT_EQ(report["echo_calls_seen_by_program"], report["legitimateEchoCalls"])
      << "a message without the run's key reached the program";
  EXPECT_EQ(report["frame"], (json{{"frameHasBridge", false}}));
  // Any navigation that had been followed would have replaced the page before it could report.
  EXPECT_EQ(report["stillHome"], "kavelund://localhost/");
  EXPECT_EQ(report["mediaFromServer"], "allowed");
  EXPECT_EQ(report["mediaFromOtherPort"], "blocked media-src");
}

TEST_F(Bridge, RestartWaitsForExitWorkThenStartsANewCopy) {
  pid_t app = test::start_process({KAV_BRIDGE_APP, "restart"}, env_, (home_ / "out.log").string());
  ASSERT_GT(app, 0);
  auto code = test::wait_exit(app, 60s);
  ASSERT_TRUE(code) << read(home_ / "out.log");
  // 2147483647 as a process status: only its low 8 bits survive on Linux.
  EXPECT_EQ(*code, 2147483647 & 0xFF);
  // The second copy outlives the first one, which wait_exit saw end, so the marker is polled until
  // its line appears.
  std::string steps = test::poll_for([&] {
    std::string text = read(home_ / "marker");
    return text.find("second copy") != std::string::npos ? text : std::string();
  }, 60s);
  // Everything before "second copy" must match exactly. This shows that the exit request carried
  // the code and that the held exit finished before the new copy started.
  EXPECT_EQ(steps.substr(0, steps.find("second copy")),
            "started\nexit requested 2147483647\nexit work done\n")
      << "the first copy must wait for its exit work before it ends";
}

}  // namespace
}  // namespace kav
