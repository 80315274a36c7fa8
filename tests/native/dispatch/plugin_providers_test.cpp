// The plug-in providers as the page reaches them after the permission check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_app.hpp"
#include "fake_opener.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/plugins/dialog_plugin.hpp"

namespace kav::wv::plugins {
namespace {

using test::AnswerLog;
using test::FakeApp;
using test::make_call;
using nlohmann::json;

// handled is the plug-in's return value; answer is the first answer that reached the log.
struct Outcome {
  bool handled = false;
  std::optional<AnswerLog::Answer> answer;
};

// Builds the full "plugin:<name>|<command>" name and drops the invocation before waiting. It is
// used only for commands the plug-in takes, since an unanswered call would wait out the full
// limit. Exactly one answer is expected.
Outcome call_plugin(const Plugin& plugin, FakeApp& app, const std::string& command, json args) {
  AnswerLog log;
  Outcome outcome;
  {
    Invocation call = make_call("plugin:" + plugin.name + "|" + command, std::move(args), log);
    outcome.handled = plugin.handle_command(app, command, call);
  }
  outcome.answer = log.wait();
  EXPECT_EQ(log.count(), 1u) << command;
  return outcome;
}

// Reuses the fake opener so shell opens are recorded instead of launching anything.
class ShellPlugin : public test::FakeOpener {};

// All three openable schemes answer null, and each URL reaches the opener as a single argument,
// spaces and '&' included.
TEST_F(ShellPlugin, OpensWebMailAndPhoneAddressesAsOneArgument) {
  FakeApp app;
  const Plugin plugin = shell();
  for (const char* url : {"https://example.test/a b&c", "mailto:x@example.test", "tel:+4712"}) {
    const Outcome outcome = call_plugin(plugin, app, "open", json{{"path", url}});
    EXPECT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.answer);
    EXPECT_TRUE(outcome.answer->ok) << outcome.answer->payload;
    EXPECT_TRUE(outcome.answer->payload.is_null());
  }
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].second, std::vector<std::string>{"https://example.test/a b&c"});
}

TEST_F(ShellPlugin, RefusesWhatItMustNotRun) {
  FakeApp app;
  const Plugin plugin = shell();
  struct Row {
    const char* command;
    json args;
    const char* error_part;
  };
  // Covers disallowed schemes, an attempt to name another program with "with", a missing or
  // non-string path, and each command that would run a process.
  const Row rows[] = {
      {"open", json{{"path", "file:///etc/passwd"}}, "Failed to open URL: the scheme \"file\""},
      {"open", json{{"path", "javascript:alert(1)"}}, "Failed to open URL: the scheme"},
      {"open", json{{"path", "https://x.test"}, {"with", "firefox"}}, "Failed to open URL:"},
      {"open", json::object(), "invalid args `path` for command `plugin:shell|open`"},
      {"open", json{{"path", 7}}, "invalid args `path` for command `plugin:shell|open`"},
      {"execute", json{{"program", "sh"}, {"args", {"-c", "id"}}}, "starts no programs"},
      {"spawn", json{{"program", "sh"}}, "starts no programs"},
      {"kill", json{{"pid", 1}}, "starts no programs"},
      {"stdin_write", json{{"pid", 1}, {"buffer", "x"}}, "starts no programs"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.command) + " " + row.args.dump());
    const Outcome outcome = call_plugin(plugin, app, row.command, row.args);
    EXPECT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.answer);
    EXPECT_FALSE(outcome.answer->ok);
    ASSERT_TRUE(outcome.answer->payload.is_string());
    EXPECT_NE(outcome.answer->payload.get<std::string>().find(row.error_part), std::string::npos)
        << outcome.answer->payload;
  }
  // None of the refused rows may have reached the opener.
  EXPECT_TRUE(calls().empty());
}

TEST_F(ShellPlugin, AFailingOpenerRejectsTheCall) {
  ::setenv("FAKE_OPENER_STATUS", "4", 1);
  FakeApp app;
  const Outcome outcome = call_plugin(shell(), app, "open", json{{"path", "https://x.test/"}});
  ASSERT_TRUE(outcome.answer);
  EXPECT_FALSE(outcome.answer->ok);
  EXPECT_EQ(outcome.answer->payload, "Failed to open URL: xdg-open exited with status 4");
}

// Checks only that the injected page script contains these text pieces, not how the script
// behaves.
TEST(ShellPluginScript, RoutesNewWindowLinksOfTheOpenableSchemes) {
  const Plugin plugin = shell();
  for (const char* part : {"'http://'", "'https://'", "'mailto:'", "'tel:'", "'_blank'",
                           "plugin:shell|open", "__KAVELUND_BRIDGE__", "defaultPrevented"}) {
    EXPECT_NE(plugin.page_script.find(part), std::string::npos) << part;
  }
}

// A chooser that records the request and answers as scripted.
struct ScriptedChooser {
  std::vector<FileChooserRequest> requests;
  std::optional<std::vector<std::string>> answer;

  // Answers synchronously inside the request by calling done with the scripted answer, after
  // recording the request.
  FileChooser chooser() {
    return [this](FileChooserRequest request, FileChooserDone done) {
      requests.push_back(request);
      done(answer);
    };
  }
};

TEST(DialogPlugin, OpenHonoursTheOptionsAndAnswersThePaths) {
  FakeApp app;
  struct Row {
    json args;
    std::optional<std::vector<std::string>> chosen;
    json expected;
    bool directory;
    bool multiple;
    std::string title;
  };
  // Options may be nested under "options" or given at the top level, as the third row shows. One
  // pick answers a string, several answer an array, and a cancelled (nullopt) or empty choice
  // answers null. The title defaults to empty.
  const std::vector<Row> rows = {
      {json{{"options", {{"directory", true}, {"title", "Select folder to index"}}}},
       std::vector<std::string>{"/home/u/docs"}, "/home/u/docs", true, false,
       "Select folder to index"},
      {json{{"options", {{"directory", true}, {"multiple", true}}}},
       std::vector<std::string>{"/a", "/b"}, json{"/a", "/b"}, true, true, ""},
      {json{{"directory", true}}, std::nullopt, nullptr, true, false, ""},
      {json::object(), std::vector<std::string>{"/f.txt"}, "/f.txt", false, false, ""},
      {json{{"options", nullptr}}, std::vector<std::string>{}, nullptr, false, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.dump());
    ScriptedChooser scripted;
    scripted.answer = row.chosen;
    const Outcome outcome = call_plugin(dialog_with_chooser(scripted.chooser()), app, "open", row.args);
    EXPECT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.answer);
    EXPECT_TRUE(outcome.answer->ok);
    EXPECT_EQ(outcome.answer->payload, row.expected);
    ASSERT_EQ(scripted.requests.size(), 1u);
    EXPECT_EQ(scripted.requests[0].directory, row.directory);
    EXPECT_EQ(scripted.requests[0].multiple, row.multiple);
    EXPECT_EQ(scripted.requests[0].title, row.title);
  }
}

TEST(DialogPlugin, MalformedOptionsAreArgumentErrorsAndShowNothing) {
  FakeApp app;
  // A non-object options value, a non-boolean directory, a non-string title and a non-boolean
  // top-level multiple are each rejected before the chooser is asked.
  for (const json& args : {json{{"options", 3}}, json{{"options", {{"directory", "yes"}}}},
                           json{{"options", {{"title", 5}}}}, json{{"multiple", 1}}}) {
    SCOPED_TRACE(args.dump());
    ScriptedChooser scripted;
    const Outcome outcome = call_plugin(dialog_with_chooser(scripted.chooser()), app, "open", args);
    ASSERT_TRUE(outcome.answer);
    EXPECT_FALSE(outcome.answer->ok);
    EXPECT_NE(outcome.answer->payload.get<std::string>().find("invalid args"), std::string::npos);
    EXPECT_TRUE(scripted.requests.empty());
  }
}

TEST(DialogPlugin, OffersNoMessageOrSaveDialog) {
  FakeApp app;
  ScriptedChooser scripted;
  const Plugin plugin = dialog_with_chooser(scripted.chooser());
  // These commands are declined by returning false, so nothing is answered and the test does not
  // wait.
  for (const char* command : {"message", "save", "ask", "confirm"}) {
    AnswerLog log;
    Invocation call = make_call(std::string("plugin:dialog|") + command, json::object(), log);
    EXPECT_FALSE(plugin.handle_command(app, command, call)) << command;
  }
}

TEST(MinimalPlugins, AnswerClearly) {
  FakeApp app;
  struct Row {
    Plugin plugin;
    const char* command;
    bool ok;
    json payload;
  };
  // The permission queries answer "denied" or false, and requests to show or register answer
  // errors; unregister succeeds with null.
  const std::vector<Row> rows = {
      {notification(), "is_permission_granted", true, false},
      {notification(), "request_permission", true, "denied"},
      {notification(), "permission_state", true, "denied"},
      {notification(), "check_permissions", true, json{{"display", "denied"}}},
      {notification(), "get_active", true, json::array()},
      {notification(), "notify", false, "Notifications are not supported by this program"},
      {notification(), "show", false, "Notifications are not supported by this program"},
      {global_shortcut(), "register", false, "Global shortcuts are not supported by this program"},
      {global_shortcut(), "unregister", true, nullptr},
      {global_shortcut(), "is_registered", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.plugin.name + "|" + row.command);
    // The title argument is passed to every row and does not change the answers.
    const Outcome outcome = call_plugin(row.plugin, app, row.command, json{{"title", "x"}});
    EXPECT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->ok, row.ok);
    EXPECT_EQ(outcome.answer->payload, row.payload);
  }
  // Commands they do not know are left to the layer's own rejection.
  for (const Plugin& plugin : {notification(), global_shortcut()}) {
    AnswerLog log;
    Invocation call = make_call("plugin:" + plugin.name + "|frobnicate", json::object(), log);
    EXPECT_FALSE(plugin.handle_command(app, "frobnicate", call)) << plugin.name;
  }
}

// exit passes its code through and defaults to 0 when none is given; restart is counted once.
TEST(ProcessPlugin, ExitAndRestartReachTheApplication) {
  FakeApp app;
  const Plugin plugin = process();
  EXPECT_TRUE(call_plugin(plugin, app, "exit", json{{"code", 3}}).answer->ok);
  EXPECT_TRUE(call_plugin(plugin, app, "exit", json::object()).answer->ok);
  EXPECT_TRUE(call_plugin(plugin, app, "restart", json::object()).answer->ok);
  EXPECT_EQ(app.exit_codes(), (std::vector<int>{3, 0}));
  EXPECT_EQ(app.restarts(), 1);
}

}  // namespace
}  // namespace kav::wv::plugins
