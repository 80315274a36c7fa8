// The page's commands on Windows, without a window: the real command
// dispatch behind the router and its permission check, the fake server as
// the local server, WinHTTP for https, and the asset table from its COFF
// section.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "../supervisor/windows_test_support.hpp"
#include "../../native/dispatch/fake_app.hpp"
#include "context/web_asset_table.hpp"
#include "platform/os/child_process.hpp"
#include "platform/webview/command_router.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "shell/handle_command.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {
namespace {
using nlohmann::json;
using namespace std::chrono_literals;

class WindowsDispatch : public testing::Test {
 protected:
  void SetUp() override {
    auto started = os::ChildProcess::spawn(
        os::SpawnSpec{KAV_FAKE_SERVER, {"--server.port=" + std::to_string(port_)}, {}});
    ASSERT_TRUE(started) << started.error();
    server_.emplace(std::move(started).value());
    BootSettings settings;
    settings.port = port_;
    app_.manage(make_backend_handle(settings));
  }
  void TearDown() override {
    if (server_) {
      (void)server_->terminate();
      test::run_to_end(server_->wait());
    }
  }

  // One call from the main window through the router; its first answer.
  std::optional<test::AnswerLog::Answer> call(const std::string& name, json args = json::object()) {
    test::AnswerLog log;
    wv::route_invocation(app_, plugins_, handle_command, test::make_call(name, std::move(args), log));
    return log.wait(20s);
  }

  std::uint16_t port_ = test::free_port();
  std::optional<os::ChildProcess> server_;
  test::FakeApp app_;
  std::vector<wv::Plugin> plugins_{wv::plugins::shell(), wv::plugins::process(), wv::plugins::dialog()};
};

TEST_F(WindowsDispatch, CommandsAnswerThroughTheRouterAndItsPermissionCheck) {
  auto base = call("get_api_base");
  ASSERT_TRUE(base);
  EXPECT_EQ(base->payload, "http://127.0.0.1:8000");

  auto refused = call("open_external_url", {{"url", "file:///C:/Windows/System32/calc.exe"}});
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok);
  EXPECT_EQ(refused->payload,
            "Failed to open URL: the scheme \"file\" is not allowed (only http, https, mailto and tel)");

  auto unknown = call("Get_Api_Base");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->payload, "command Get_Api_Base not found");

  auto not_allowed = call("plugin:dialog|message");
  ASSERT_TRUE(not_allowed);
  EXPECT_EQ(not_allowed->payload, "Command plugin:dialog|message not allowed by ACL");

  // check_health probes the managed port, where the fake server answers.
  bool healthy = false;
  for (int attempt = 0; attempt < 50 && !healthy; ++attempt) {
    auto health = call("check_health", {{"apiUrl", "http://elsewhere.invalid"}});
    ASSERT_TRUE(health);
    healthy = health->payload == true;
    if (!healthy) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(healthy);
}

TEST_F(WindowsDispatch, HttpsGoesThroughWinHttpAndReportsItsFailureAsText) {
  // Nothing listens on this port: the system's TLS client reports the
  // failure, within the command's time limit, as the command's error text.
  const std::string base = "https://127.0.0.1:" + std::to_string(test::free_port());
  auto models = call("fetch_models", {{"apiUrl", base}});
  ASSERT_TRUE(models);
  EXPECT_FALSE(models->ok);
  const std::string text = models->payload.get<std::string>();
  EXPECT_NE(text.find("error sending request for url (" + base + "/"), std::string::npos) << text;
}

TEST(WindowsAssetTable, TheTableReadsTheBlobFromItsSection) {
  std::ifstream in(KAV_ASSET_BLOB, std::ios::binary);
  const std::string blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const WebAssetTable& table = embedded_web_assets();
  ASSERT_FALSE(table.iterate().empty());
  std::string joined;
  for (const WebAsset& asset : table.iterate()) {
    EXPECT_EQ(table.find(asset.key), &asset) << asset.key;
    joined.append(reinterpret_cast<const char*>(asset.data.data()), asset.data.size());
  }
  EXPECT_EQ(joined, blob);
  EXPECT_NE(table.find("/index.html"), nullptr);
}

}  // namespace
}  // namespace kav
