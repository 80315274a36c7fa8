// The command dispatch: which names it takes, what it answers in place, and
// that the task commands are started without waiting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_app.hpp"
#include "fake_opener.hpp"
#include "loopback_server.hpp"
#include "temp_home.hpp"
#include "shell/handle_command.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {
namespace {

using nlohmann::json;
using test::AnswerLog;
using test::FakeApp;
using test::make_call;

// Keeps the data folder of any boot inside a temporary folder.
class DispatchTest : public test::FakeOpener {
 protected:
  // The base fixture runs first so PATH already points at the fake opener; the backend handle is
  // given the loopback server's port so backend calls reach server_.
  void SetUp() override {
    FakeOpener::SetUp();
    app_.manage(make_backend_handle(BootSettings{.port = server_.port()}));
  }

  // handled is the dispatcher's return value, answered_on_return tells whether the answer was sent
  // before that return, and answer is the first answer received.
  struct Dispatched {
    bool handled = false;
    bool answered_on_return = false;
    std::optional<AnswerLog::Answer> answer;
  };

  // The inner scope destroys the invocation before waiting, so the wait only succeeds if the
  // answer was sent or its work goes on without it. A refused name must leave the call unanswered,
  // and no wait follows it.
  Dispatched dispatch(const std::string& name, json args) {
    AnswerLog log;
    Dispatched out;
    {
      wv::Invocation call = make_call(name, std::move(args), log);
      // The channel is taken before the call is moved, so answered() can still be read after
      // handle_command owns the call.
      auto channel = call.channel();  // as the layer does: the call outlives a refusal
      out.handled = handle_command(app_, std::move(call));
      out.answered_on_return = channel->answered();
      if (!out.handled) {
        EXPECT_FALSE(out.answered_on_return) << name;
        return out;
      }
    }
    out.answer = log.wait();
    return out;
  }

  // Members are built in this order, so server_ exists before SetUp reads its port, and app_ is
  // destroyed first.
  test::TempHome home_;
  test::LoopbackServer server_;
  FakeApp app_;
};

TEST_F(DispatchTest, NamesMatchByteForByte) {
  struct Row {
    const char* name;
    bool handled;
  };
  // Exactly ten names are taken. Case changes, surrounding spaces, camelCase, a truncated name,
  // other command names, a plug-in style name and the empty name are all refused.
  const Row rows[] = {
      {"get_api_base", true},
      {"open_external_url", true},
      {"start_backend", true},
      {"stop_backend", true},
      {"get_backend_boot_status", true},
      {"check_health", true},
      {"fetch_models", true},
      {"fetch_server_info", true},
      {"fetch_savings", true},
      {"fetch_agents", true},
      {"GET_API_BASE", false},
      {"Get_api_base", false},
      {"get_api_base ", false},
      {" get_api_base", false},
      {"getApiBase", false},
      {"get_api_bas", false},
      {"checkHealth", false},
      {"get_setup_status", false},
      {"fetch_energy", false},
      {"save_cloud_key", false},
      {"plugin:shell|open", false},
      {"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // open_external_url is given a URL so it answers without an argument error.
    const json args = json{{"url", "https://example.test/"}, {"apiUrl", ""}};
    EXPECT_EQ(dispatch(row.name, args).handled, row.handled);
  }
  // A name with an embedded NUL differs in length, so it cannot match.
  EXPECT_FALSE(dispatch(std::string("get_api_base\0x", 14), json::object()).handled);
}

TEST_F(DispatchTest, GetApiBaseAnswersInPlace) {
  // The extra argument is ignored; the answer is ready before handle_command returns.
  const Dispatched out = dispatch("get_api_base", json{{"ignored", 1}});
  EXPECT_TRUE(out.handled);
  EXPECT_TRUE(out.answered_on_return);
  ASSERT_TRUE(out.answer);
  EXPECT_TRUE(out.answer->ok);
  // The expected base is this fixed text, not the loopback port passed in SetUp.
  EXPECT_EQ(out.answer->payload, "http://127.0.0.1:8000");
}

TEST_F(DispatchTest, OpenExternalUrlRefusesInPlaceAndOpensOffTheLoop) {
  struct Row {
    json args;
    bool ok;
    json payload;
  };
  // Accepted URLs answer null after the opener runs. Missing or non-string urls give argument
  // errors. A disallowed scheme, or text with no scheme, is refused before the opener is started.
  const std::vector<Row> rows = {
      {json{{"url", "https://example.test/a b&c"}}, true, nullptr},
      {json{{"url", "mailto:x@example.test"}}, true, nullptr},
      {json::object(), false,
       "invalid args `url` for command `open_external_url`: command open_external_url missing "
       "required key url"},
      {json{{"url", 42}}, false,
       "invalid args `url` for command `open_external_url`: invalid type: number, expected a "
       "string"},
      {json{{"url", "file:///etc/passwd"}}, false,
       "Failed to open URL: the scheme \"file\" is not allowed (only http, https, mailto and tel)"},
      {json{{"url", "javascript:alert(1)"}}, false,
       "Failed to open URL: the scheme \"javascript\" is not allowed (only http, https, mailto and "
       "tel)"},
      {json{{"url", "\" & calc & \""}}, false, "Failed to open URL: the URL has no scheme"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.dump());
    const Dispatched out = dispatch("open_external_url", row.args);
    EXPECT_TRUE(out.handled);
    // Only the opener is waited for, on a thread of its own.
    EXPECT_EQ(out.answered_on_return, !row.ok);
    ASSERT_TRUE(out.answer);
    EXPECT_EQ(out.answer->ok, row.ok);
    EXPECT_EQ(out.answer->payload, row.payload);
  }
  // Only the two accepted rows reached the opener, and the URL with a space and '&' arrived as one
  // unsplit argument.
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].second, std::vector<std::string>{"https://example.test/a b&c"});

  ::setenv("FAKE_OPENER_STATUS", "3", 1);
  // A non-zero opener status turns into a failed answer that names the status.
  const Dispatched failed = dispatch("open_external_url", json{{"url", "https://x.test/"}});
  ASSERT_TRUE(failed.answer);
  EXPECT_FALSE(failed.answer->ok);
  EXPECT_EQ(failed.answer->payload, "Failed to open URL: xdg-open exited with status 3");
}

// With a 2-second opener, handle_command must return within 1 second, while the answer arrives
// only after about 2 seconds (1900 ms leaves slack for timer rounding).
TEST_F(DispatchTest, AnOpenerThatLastsDoesNotHoldTheLoop) {
  ::setenv("FAKE_OPENER_SLEEP", "2", 1);
  const auto started = std::chrono::steady_clock::now();
  AnswerLog log;
  EXPECT_TRUE(handle_command(app_, make_call("open_external_url", json{{"url", "https://x.test/"}}, log)));
  const auto returned = std::chrono::steady_clock::now() - started;
  EXPECT_LT(returned, std::chrono::milliseconds(1000)) << "the dispatcher waited for the opener";
  const auto answer = log.wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->payload;
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
}

// Each of the four fetch commands is tried with a missing apiUrl, a number, null and a wrongly
// cased key. Each gives an argument error, and the server must record no request at all.
TEST_F(DispatchTest, FetchArgumentErrorsSendNothing) {
  for (const char* command : {"fetch_models", "fetch_server_info", "fetch_savings", "fetch_agents"}) {
    for (const json& args : {json::object(), json{{"apiUrl", 8000}}, json{{"apiUrl", nullptr}},
                             json{{"apiurl", "http://127.0.0.1:1"}}}) {
      SCOPED_TRACE(std::string(command) + " " + args.dump());
      const Dispatched out = dispatch(command, args);
      EXPECT_TRUE(out.handled);
      ASSERT_TRUE(out.answer);
      EXPECT_FALSE(out.answer->ok);
      const std::string text = out.answer->payload.get<std::string>();
      EXPECT_TRUE(text.starts_with(std::string("invalid args `apiUrl` for command `") + command))
          << text;
    }
  }
  EXPECT_TRUE(server_.request_lines().empty());
}

// A second server stands at the URL the page names; only the managed port's server may see the
// health probe.
TEST_F(DispatchTest, CheckHealthProbesTheLocalPortWhateverApiUrlSays) {
  test::LoopbackServer foreign;
  const std::string foreign_url = "http://127.0.0.1:" + std::to_string(foreign.port());
  const Dispatched out = dispatch("check_health", json{{"apiUrl", foreign_url}});
  ASSERT_TRUE(out.answer);
  EXPECT_TRUE(out.answer->ok);
  EXPECT_EQ(out.answer->payload, true);
  EXPECT_EQ(server_.request_lines(), std::vector<std::string>{"GET /actuator/health HTTP/1.1"});
  EXPECT_TRUE(foreign.request_lines().empty());
}

// The server's JSON body carries "data":[], and that empty array is what the page receives.
TEST_F(DispatchTest, FetchUsesThePagesBase) {
  const std::string base = "http://127.0.0.1:" + std::to_string(server_.port());
  const Dispatched out = dispatch("fetch_models", json{{"apiUrl", base}});
  ASSERT_TRUE(out.answer);
  EXPECT_TRUE(out.answer->ok) << out.answer->payload;
  EXPECT_EQ(out.answer->payload, json::array());
}

// Both calls are taken while the first is still booting, each answer is null, and the status
// afterwards reads ready with no message.
TEST_F(DispatchTest, TwoStartBackendCallsAreBothHandledAtOnce) {
  // The server already answers healthy, so each boot ends without a process.
  AnswerLog first_log;
  AnswerLog second_log;
  EXPECT_TRUE(handle_command(app_, make_call("start_backend", json::object(), first_log)));
  EXPECT_TRUE(handle_command(app_, make_call("start_backend", json::object(), second_log)));
  const auto first = first_log.wait();
  const auto second = second_log.wait();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_TRUE(first->ok) << first->payload;
  EXPECT_TRUE(second->ok) << second->payload;
  EXPECT_TRUE(first->payload.is_null());
  EXPECT_TRUE(second->payload.is_null());

  const Dispatched status = dispatch("get_backend_boot_status", json::object());
  ASSERT_TRUE(status.answer);
  EXPECT_EQ(status.answer->payload, (json{{"state", "ready"}, {"message", nullptr}}));
}

// Without a managed backend handle the command is still taken, but it is answered with a refusal
// naming the missing field.
TEST_F(DispatchTest, ControlCommandsWithoutTheManagedStateAreRefused) {
  FakeApp bare;  // nothing managed
  AnswerLog log;
  EXPECT_TRUE(handle_command(bare, make_call("get_backend_boot_status", json::object(), log)));
  const auto answer = log.wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->payload,
            "state not managed for field `backend` on command `get_backend_boot_status`");
}

}  // namespace
}  // namespace kav
