// The answer channel and the routing of the page's calls.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "context/application_context.hpp"
#include "platform/webview/builder.hpp"
#include "platform/webview/command_router.hpp"
#include "platform/webview/invocation.hpp"
#include "platform/webview/json_limits.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"

namespace kav::wv {
namespace {

// One delivery as the page would see it: ok is true for a resolve and false for a reject, and
// payload holds the value or the error text.
struct Answer {
  bool ok;
  nlohmann::json payload;
};

// Collects what the page would receive.
struct Page {
  std::mutex mutex;
  std::vector<Answer> answers;

  // Every Invocation gets its own AnswerChannel, and each delivery lands in answers under the
  // mutex. The lock matters because the racing test resolves one channel from four threads at
  // once. The lambda captures this, so the Page must outlive every channel it hands out.
  Invocation call(std::string name, nlohmann::json args = nlohmann::json::object(),
                  std::string window = "main") {
    auto channel = std::make_shared<AnswerChannel>(name, [this](bool ok, nlohmann::json payload) {
      std::lock_guard lock(mutex);
      answers.push_back({ok, std::move(payload)});
    });
    return Invocation(std::move(name), std::move(args), std::move(window), std::move(channel));
  }
};

// Records exit codes and restarts instead of acting on them, so router tests can check which
// plug-in commands reached the app. It has no windows, so window lookups find nothing.
class FakeApp : public AppHandle {
 public:
  FakeApp() : context_(build_generated_context(WebAssetTable{})) {}
  Window* window(const std::string&) override { return nullptr; }
  void exit(int code) override { exit_codes.push_back(code); }
  void restart() override { ++restarts; }
  ExitHold hold_exit() override { return {}; }
  Status create_tray(TraySpec) override { return ok(); }
  const ApplicationContext& context() const override { return context_; }

  std::vector<int> exit_codes;
  int restarts = 0;

 protected:
  const StateStore& managed_state() const override { return state_; }

 private:
  ApplicationContext context_;
  StateStore state_;
};

TEST(AnswerChannel, AnswersExactlyOnceAndSettlesWhenDropped) {
  Page page;
  {
    Invocation call = page.call("get_api_base");
    call.resolve("first");
    call.reject("second");
    call.resolve("third");
  }
  { Invocation dropped = page.call("fetch_models"); }
  // Two answers: the first resolve of the first call, with its later reject and resolve ignored,
  // and the rejection made when the unanswered second call is destroyed.
  ASSERT_EQ(page.answers.size(), 2u);
  EXPECT_TRUE(page.answers[0].ok);
  EXPECT_EQ(page.answers[0].payload, "first");
  EXPECT_FALSE(page.answers[1].ok);
  EXPECT_EQ(page.answers[1].payload, "command fetch_models ended without an answer");
}

TEST(AnswerChannel, RacingAnswersFromWorkerThreadsDeliverOnce) {
  Page page;
  for (int round = 0; round < 50; ++round) {
    // Four workers share one channel per round. Whichever of them wins, the channel delivers once,
    // so 50 rounds give exactly 50 answers.
    auto channel = page.call("check_health").channel();
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back([channel, i] { channel->resolve(i); });
    for (auto& worker : workers) worker.join();
  }
  EXPECT_EQ(page.answers.size(), 50u);
}

TEST(Invocation, StringArgumentErrorsNameTheCommandAndTheKey) {
  Page page;
  Invocation call = page.call("fetch_models", {{"apiUrl", 42}, {"url", "http://x"}});
  // A wrong type and a missing key give different texts, but both name the key and the command, as
  // the expected strings show.
  auto number = call.string_arg("apiUrl");
  ASSERT_FALSE(number);
  EXPECT_EQ(number.error(), "invalid args `apiUrl` for command `fetch_models`: invalid type: number, expected a string");
  auto missing = call.string_arg("name");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "invalid args `name` for command `fetch_models`: command fetch_models missing required key name");
  EXPECT_EQ(*call.string_arg("url"), "http://x");
  // Arguments that are not an object count as none.
  EXPECT_TRUE(page.call("x", nlohmann::json::array({1})).args().is_object());
}

// Only names without the plugin: prefix reach the handler, and a false return becomes "not found".
// Lookup is case-sensitive, so Get_Api_Base fails. start_backend returns true without answering,
// so dropping the call settles it. Plug-in commands pass the ACL, which depends on the calling
// window, and then the plug-in list.
TEST(CommandRouter, SendsEachNameWhereItBelongs) {
  FakeApp app;
  Page page;
  std::vector<std::string> seen;
  InvokeHandler handler = [&](AppHandle&, Invocation call) {
    seen.push_back(call.name());
    if (call.name() == "get_api_base") {
      call.resolve("http://127.0.0.1:8000");
      return true;
    }
    if (call.name() == "start_backend") return true;  // handed on, then dropped unanswered
    return false;
  };
  std::vector<Plugin> plugins{plugins::shell(), plugins::process(), plugins::dialog()};

  route_invocation(app, plugins, handler, page.call("get_api_base"));
  route_invocation(app, plugins, handler, page.call("Get_Api_Base"));
  route_invocation(app, plugins, handler, page.call("start_backend"));
  route_invocation(app, plugins, handler, page.call("plugin:dialog|message"));
  route_invocation(app, plugins, handler, page.call("plugin:process|exit", {{"code", 3}}));
  // No updater plug-in is in the list, so the call gets the no-provider text rather than an ACL
  // refusal.
  route_invocation(app, plugins, handler, page.call("plugin:updater|check"));
  // The same exit command that succeeds from "main" is refused when it comes from the window
  // "other".
  route_invocation(app, plugins, handler, page.call("plugin:process|exit", {}, "other"));

  EXPECT_EQ(seen, (std::vector<std::string>{"get_api_base", "Get_Api_Base", "start_backend"}));
  ASSERT_EQ(page.answers.size(), 7u);
  EXPECT_EQ(page.answers[0].payload, "http://127.0.0.1:8000");
  EXPECT_EQ(page.answers[1].payload, "command Get_Api_Base not found");
  EXPECT_EQ(page.answers[2].payload, "command start_backend ended without an answer");
  EXPECT_EQ(page.answers[3].payload, "Command plugin:dialog|message not allowed by ACL");
  EXPECT_TRUE(page.answers[4].ok);
  EXPECT_EQ(page.answers[5].payload,
            "command plugin:updater|check has no provider: the plug-in updater is not part of "
            "this program");
  EXPECT_EQ(page.answers[6].payload, "Command plugin:process|exit not allowed by ACL");
  // Only the call from the main window reached the app, with the code taken from its arguments.
  EXPECT_EQ(app.exit_codes, std::vector<int>{3});
}

TEST(CommandRouter, ProcessRestartAsksTheLayerToRestart) {
  FakeApp app;
  Page page;
  // No handler is needed for plug-in commands. The exit that follows carries no code, so it exits
  // with 0.
  route_invocation(app, {plugins::process()}, nullptr, page.call("plugin:process|restart"));
  route_invocation(app, {plugins::process()}, nullptr, page.call("plugin:process|exit"));
  EXPECT_EQ(app.restarts, 1);
  EXPECT_EQ(app.exit_codes, std::vector<int>{0});
}

TEST(AnswerChannel, AnAnswerNestedTooDeeplyArrivesAsARejection) {
  // Parsing and freeing are iterative; copying and writing are not.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Page page;
  page.call("fetch_agents").resolve(nlohmann::json::parse(deep));
  // The limit is inclusive. Exactly MAX_JSON_NESTING levels is accepted and dumps back unchanged,
  // while the 100000-level value above is rejected with the command's name.
  const std::string limit = std::string(MAX_JSON_NESTING, '[') + std::string(MAX_JSON_NESTING, ']');
  page.call("fetch_models").resolve(nlohmann::json::parse(limit));
  ASSERT_EQ(page.answers.size(), 2u);
  EXPECT_FALSE(page.answers[0].ok);
  EXPECT_EQ(page.answers[0].payload, too_deeply_nested_text("fetch_agents"));
  EXPECT_TRUE(page.answers[1].ok);
  EXPECT_EQ(page.answers[1].payload.dump(), limit);
}

}  // namespace
}  // namespace kav::wv
