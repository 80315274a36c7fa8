// The health and fetch commands against a real loopback HTTP server.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "loopback_http_server.hpp"
#include "other_user.hpp"
#include "platform/webview/json_limits.hpp"
#include "supervisor/control_commands.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/data_commands.hpp"
#include "test_support.hpp"

namespace kav {
namespace {
using namespace std::chrono_literals;
using test::CannedReply;
using test::make_call;

using Command = awaitable<void> (*)(wv::Invocation, DataBridgeSettings);

// Starts one command as a detached coroutine on the run time and blocks for its answer. The 40 s
// wait is far beyond every time limit used here, so a command that never answers throws "no
// answer" instead of hanging the test. settings defaults to DataBridgeSettings{} when not given.
test::Answer call(Command command, std::string name, nlohmann::json args, DataBridgeSettings settings = {}) {
  auto pending = make_call(std::move(name), std::move(args));
  runtime::spawn_detached(command(std::move(pending.invocation), settings));
  if (pending.answer.wait_for(40s) != std::future_status::ready) throw std::runtime_error("no answer");
  return pending.answer.get();
}

TEST(FetchCommands, AnswersAndErrorsAgainstALoopbackServer) {
  // The handler runs on the server's thread and answers by exact target. Any target not listed
  // gets a 404 whose body names it, so a badly built URL shows up in the failing payload.
  test::LoopbackHttpServer server([](const std::string& target) -> CannedReply {
    if (target == "/one/v1/models") return {200, "application/json", R"({"object":"list","data":[{"id":"m1","b":2,"a":1}]})"};
    if (target == "/nodata/v1/models") return {200, "application/json", R"({"object":"list"})"};
    if (target == "/notarray/v1/models") return {200, "application/json", R"({"data":{"id":"m1"}})"};
    if (target == "/missing/v1/models") return {404, "text/plain", "Not Found"};
    if (target == "/broken/v1/savings") return {500, "application/json", R"({ "error" : "boom", "code" : 500 })"};
    if (target == "/one/v1/info") return {200, "application/json", "{\"z\": [1, 2], \"A\": null, \"a\": {\"y\": 1, \"x\": \"\\u00e9\"}}"};
    if (target == "/one/v1/agents") return {200, "application/json", "[ ]"};
    if (target == "/text/v1/info") return {200, "text/plain", "hello"};
    // A base ending in "/" joined with "/v1/agents" gives "//v1/agents", so this reply is reached
    // only if the trailing slash is kept as given.
    if (target == "//v1/agents") return {200, "application/json", R"(["slash"])"};
    return {404, "text/plain", "unexpected " + target};
  });
  const auto base = server.base_url();
  struct Case {
    Command command;
    const char* name;
    std::string api_url;
    bool ok;
    std::string payload;  // compact JSON of the answer or the rejection
  };
  const Case cases[] = {
      {fetch_models, "fetch_models", base + "/one", true, R"([{"a":1,"b":2,"id":"m1"}])"},
      {fetch_models, "fetch_models", base + "/nodata", true, "[]"},
      {fetch_models, "fetch_models", base + "/notarray", true, "[]"},
      {fetch_models, "fetch_models", base + "/missing", false, R"("Failed to parse models response")"},
      {fetch_savings, "fetch_savings", base + "/broken", true, R"({"code":500,"error":"boom"})"},
      {fetch_server_info, "fetch_server_info", base + "/one", true, "{\"A\":null,\"a\":{\"x\":\"\xC3\xA9\",\"y\":1},\"z\":[1,2]}"},
      {fetch_agents, "fetch_agents", base + "/one", true, "[]"},
      {fetch_agents, "fetch_agents", base + "/", true, R"(["slash"])"},
  };
  // Each case names its command and URL in the trace, so one failure among many points straight at
  // its row.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.api_url);
    const auto answer = call(c.command, c.name, {{"apiUrl", c.api_url}});
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.payload.dump(), c.payload);
  }

  // A non-JSON body for server info is rejected. rfind(prefix, 0) == 0 checks only that the text
  // starts with the prefix, since the parser's detail follows it.
  const auto text = call(fetch_server_info, "fetch_server_info", {{"apiUrl", base + "/text"}});
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.payload.get<std::string>().rfind("Failed to parse response: ", 0), 0u) << text.payload;
}

// Every target answers the same JSON, so the recorded targets alone show which path an empty
// apiUrl produced.
TEST(FetchCommands, EmptyBaseUsesTheLoopbackPort) {
  test::LoopbackHttpServer server([](const std::string&) -> CannedReply {
    return {200, "application/json", R"({"data":[1]})"};
  });
  DataBridgeSettings settings;
  settings.port = server.port();
  const auto answer = call(fetch_models, "fetch_models", {{"apiUrl", ""}}, settings);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/v1/models"});
  // fetch_url is checked directly with port 8000 to pin the full URL an empty base turns into.
  EXPECT_EQ(fetch_url("", "/v1/models", 8000), "http://127.0.0.1:8000/v1/models");
}

TEST(FetchCommands, AnotherUsersListenerOnEitherLoopbackAddressIsRefusedWithoutARequest) {
  // Starting a process as another user requires root, so without it the test is skipped rather
  // than failed.
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  struct Case {
    Command command;
    const char* name;
    std::string api_url;
    const char* fetch_error;
  };
  for (const auto loopback : {test::Loopback::V4, test::Loopback::V6}) {
    SCOPED_TRACE(loopback == test::Loopback::V4 ? "theirs on 127.0.0.1" : "theirs on ::1 only");
    const test::ReservedPort reserved;
    const std::uint16_t port = reserved.port();
    test::OtherUserProcess theirs(test::healthy_http_server(port, loopback));
    ASSERT_TRUE(theirs.ready());
    DataBridgeSettings settings;
    settings.port = port;
    const std::string on_port = ":" + std::to_string(port);
    const Case cases[] = {
        {fetch_models, "fetch_models", "", "Failed to fetch models: "},
        {fetch_server_info, "fetch_server_info", "http://127.0.0.1" + on_port, "Failed to fetch server info: "},
        {fetch_savings, "fetch_savings", "http://localhost" + on_port, "Failed to fetch savings: "},
        {fetch_agents, "fetch_agents", "http://[::1]" + on_port + "/", "Failed to fetch agents: "},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + c.api_url);
      const auto answer = call(c.command, c.name, {{"apiUrl", c.api_url}}, settings);
      EXPECT_FALSE(answer.ok);
      EXPECT_EQ(answer.payload, c.fetch_error + foreign_port_text(port));
    }
    // Beside theirs on ::1, our healthy server on 127.0.0.1 gets no word
    // either: the page would reach theirs by the same names.
    std::optional<test::LoopbackHttpServer> ours;
    if (loopback == test::Loopback::V6) {
      ours.emplace([](const std::string&) -> CannedReply { return {200, "application/json", "{}"}; }, port);
    }
    // check_health takes no apiUrl and answers false here. With ours present, its request count
    // must stay at zero.
    EXPECT_EQ(call(check_health, "check_health", {}, settings).payload, false);
    if (ours) EXPECT_EQ(ours->requests(), 0);
    theirs.stop();
    // report() is expected to be empty, and the message says any text means a request reached
    // their server.
    EXPECT_EQ(theirs.report(), "") << "requests reached the other user's server";
  }
}

TEST(FetchCommands, BadArgumentsAreRejectedWithoutARequest) {
  // The handler would answer 200 to anything, so requests() staying at zero shows the bad
  // arguments were rejected before any connection.
  test::LoopbackHttpServer server([](const std::string&) -> CannedReply { return {}; });
  DataBridgeSettings settings;
  settings.port = server.port();
  const auto missing = call(fetch_models, "fetch_models", nlohmann::json::object(), settings);
  EXPECT_FALSE(missing.ok);
  // A missing key gets the full rejection text, naming both the argument and the command.
  EXPECT_EQ(missing.payload, "invalid args `apiUrl` for command `fetch_models`: command fetch_models missing required key apiUrl");
  const auto number = call(fetch_agents, "fetch_agents", {{"apiUrl", 8000}}, settings);
  EXPECT_FALSE(number.ok);
  // A number where a string is needed is only checked for naming `apiUrl`, not for its exact
  // wording.
  EXPECT_NE(number.payload.get<std::string>().find("`apiUrl`"), std::string::npos);
  EXPECT_EQ(server.requests(), 0);
}

TEST(FetchCommands, RequestFailuresCarryTheirCommandsText) {
  // The reserved port has no listener, so a connection to it is refused.
  const test::ReservedPort closed;
  const auto closed_port = closed.port();
  // Plain HTTP on the other end: the TLS handshake fails.
  test::LoopbackHttpServer plain([](const std::string&) -> test::CannedReply { return {}; });
  const auto tls_base = "https://127.0.0.1:" + std::to_string(plain.port());
  struct Case {
    Command command;
    const char* name;
    std::string api_url;
    std::string prefix;
  };
  // Covers an unparsable URL, a non-HTTP scheme, a refused connection and a failed TLS handshake.
  // Only the prefix is compared, because what follows it can vary.
  const Case cases[] = {
      {fetch_server_info, "fetch_server_info", "not a url", "Failed to fetch server info: invalid URL"},
      {fetch_models, "fetch_models", "ftp://127.0.0.1", "Failed to fetch models: invalid URL"},
      {fetch_savings, "fetch_savings", "http://127.0.0.1:" + std::to_string(closed_port),
       "Failed to fetch savings: error sending request for url (http://127.0.0.1:" + std::to_string(closed_port) +
           "/v1/savings): Connection refused"},
      {fetch_agents, "fetch_agents", tls_base, "Failed to fetch agents: error sending request for url (" + tls_base + "/v1/agents): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.api_url);
    const auto answer = call(c.command, c.name, {{"apiUrl", c.api_url}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.payload.get<std::string>().rfind(c.prefix, 0), 0u) << answer.payload;
  }
}

TEST(FetchCommands, AServerThatNeverAnswersRunsIntoTheTimeLimit) {
  // never_answer makes the server accept and read the request but never reply, so only the 300 ms
  // fetch limit can end the call.
  test::LoopbackHttpServer server([](const std::string&) -> CannedReply { return {.status = 200, .content_type = "", .body = "", .never_answer = true}; });
  DataBridgeSettings settings;
  settings.fetch_time_limit = 300ms;
  const auto answer = call(fetch_agents, "fetch_agents", {{"apiUrl", server.base_url()}}, settings);
  EXPECT_FALSE(answer.ok);
  // The timeout is reported as a request failure under the command's own prefix, with the full URL
  // including "/v1/agents".
  EXPECT_EQ(answer.payload, "Failed to fetch agents: error sending request for url (" + server.base_url() +
                                "/v1/agents): operation timed out");
}

// A document nested `depth` levels, mixing arrays and objects, with strings
// that hold brackets and escaped quotes so only a real reading counts right.
std::string nested_document(std::mt19937& random, std::size_t depth) {
  // Each level appends its opening to open and prepends its closing to close, so the closings come
  // out in reverse order. For example, depth 2 choosing case 0 and then case 1 gives open
  // `[{"k[\"{":`, close `}]`, and the document `[{"k[\"{":1}]`.
  std::string open;
  std::string close;
  for (std::size_t level = 0; level < depth; ++level) {
    // Case 0 is a bare array, case 1 an object whose key holds brackets and an escaped quote, and
    // case 2 an array whose first string `]\[` holds brackets before the nested value.
    switch (random() % 3) {
      case 0:
        open += "[";
        close.insert(0, "]");
        break;
      case 1:
        open += R"({"k[\"{":)";
        close.insert(0, "}");
        break;
      default:
        open += R"(["]\\[",)";
        close.insert(0, "]");
        break;
    }
  }
  // The innermost value is always 1, so depth 0 gives just "1".
  return open + "1" + close;
}

TEST(FetchCommands, FuzzNestedAnswersAreCopiedWithinTheLimitAndRefusedBeyondIt) {
  // The handler runs on the server's thread while the test swaps body between calls, so both sides
  // lock mutex.
  std::mutex mutex;
  std::string body;
  test::LoopbackHttpServer server([&](const std::string&) -> CannedReply {
    std::lock_guard lock(mutex);
    return {200, "application/json", body};
  });
  // A fixed seed makes every run build the same documents.
  std::mt19937 random(20261213);
  // The depths sit around the nesting limit, at 1 and 2, and far beyond it at 5000 and 100000
  // levels. Forty random depths in [1, 2 * MAX_JSON_NESTING] follow.
  std::vector<std::size_t> depths = {1, 2, wv::MAX_JSON_NESTING - 1, wv::MAX_JSON_NESTING, wv::MAX_JSON_NESTING + 1,
                                     5000, 100000};
  for (int i = 0; i < 40; ++i) depths.push_back(1 + random() % (2 * wv::MAX_JSON_NESTING));
  for (const std::size_t depth : depths) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const std::string document = nested_document(random, depth);
    {
      std::lock_guard lock(mutex);
      body = document;
    }
    const auto info = call(fetch_server_info, "fetch_server_info", {{"apiUrl", server.base_url()}});
    // The models answer sits two levels down, in {"data":[...]}.
    {
      std::lock_guard lock(mutex);
      // Wrapping the document in {"data":[...]} adds two levels, which is why models succeed only
      // when depth + 2 <= MAX_JSON_NESTING.
      body = R"({"data":[)" + document + "]}";
    }
    const auto models = call(fetch_models, "fetch_models", {{"apiUrl", server.base_url()}});
    if (depth <= wv::MAX_JSON_NESTING) {
      ASSERT_TRUE(info.ok) << info.payload.dump().substr(0, 200);
      // An accepted document must come back with the same content, compared as compact dumps of
      // the same JSON.
      EXPECT_EQ(info.payload.dump(), nlohmann::json::parse(document).dump());
    } else {
      ASSERT_FALSE(info.ok);
      EXPECT_EQ(info.payload, "Failed to parse response: the document is nested more than 512 levels deep");
    }
    if (depth + 2 <= wv::MAX_JSON_NESTING) {
      ASSERT_TRUE(models.ok);
      // The data array holds exactly one element, the nested document.
      EXPECT_EQ(models.payload.size(), 1u);
    } else {
      ASSERT_FALSE(models.ok);
      EXPECT_EQ(models.payload, "Failed to parse models response");
    }
  }
}

// Answers every request with headers promising 100000 bytes and a few of
// them, then closes the connection or holds it open.
class BrokenBodyServer {
 public:
  explicit BrokenBodyServer(bool hold) : acceptor_(context_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this, hold] {
      for (;;) {
        boost::asio::ip::tcp::socket socket(context_);
        boost::system::error_code error;
        acceptor_.accept(socket, error);
        // An accept error, or the wake-up connection made by the destructor once stopping_ is set,
        // ends the loop.
        if (error || stopping_) return;
        char request[4096];
        (void)socket.read_some(boost::asio::buffer(request), error);
        // Content-Length promises 100000 bytes but only the first 9 bytes of a JSON body follow,
        // so no client can finish reading it.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n{\"data\":[";
        boost::asio::write(socket, boost::asio::buffer(head), error);
        // A held socket keeps the connection open and unfinished. An unheld one is destroyed at
        // the end of the iteration, which closes the connection mid-body.
        if (hold) held_.push_back(std::move(socket));
      }
    });
  }
  // held_ is touched only by the loop thread, and join() returns before the members, and with them
  // the held sockets, are destroyed.
  ~BrokenBodyServer() {
    // A blocked accept() is woken by one last connection, not by close().
    stopping_ = true;
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket wake(context);
    boost::system::error_code ignored;
    wake.connect(acceptor_.local_endpoint(), ignored);
    thread_.join();
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }

 private:
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::vector<boost::asio::ip::tcp::socket> held_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

TEST(FetchCommands, ABodyThatCannotBeReadIsAParseFailure) {
  struct Case {
    bool hold;
    Command command;
    const char* name;
    std::string expected;  // the rejection, or its beginning
  };
  // Both servers live for the whole test, so their sockets stay open until every answer is in.
  BrokenBodyServer cut(false);
  BrokenBodyServer held(true);
  // Models rejections carry no detail, whether cut or held. The savings and agents cases name the
  // URL whose body failed and, for the held one, the timeout.
  const Case cases[] = {
      {false, fetch_models, "fetch_models", "Failed to parse models response"},
      {true, fetch_models, "fetch_models", "Failed to parse models response"},
      {false, fetch_savings, "fetch_savings", "Failed to parse response: error reading the body of " + cut.base_url()},
      {true, fetch_agents, "fetch_agents",
       "Failed to parse response: error reading the body of " + held.base_url() + "/v1/agents: operation timed out"},
  };
  // A cut body ends the call at once, whatever the time limit. A held one
  // ends by the limit, which covers the request too: it leaves a busy machine
  // seconds to send it, and the calls run side by side to wait for it once.
  std::vector<std::future<test::Answer>> answers;
  for (const auto& c : cases) {
    DataBridgeSettings settings;
    // Only held bodies get the 3 s limit. A cut body fails as soon as the connection closes, under
    // the default limit.
    if (c.hold) settings.fetch_time_limit = 3s;
    auto pending = make_call(c.name, {{"apiUrl", (c.hold ? held : cut).base_url()}});
    answers.push_back(std::move(pending.answer));
    runtime::spawn_detached(c.command(std::move(pending.invocation), settings));
  }
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::string(c.name) + (c.hold ? " held" : " cut"));
    // Answers are awaited in case order, and because the calls run together, the held calls' waits
    // overlap.
    ASSERT_EQ(answers[i].wait_for(40s), std::future_status::ready);
    const auto answer = answers[i].get();
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.payload.is_string() && answer.payload.get<std::string>().starts_with(c.expected))
        << answer.payload;
  }
}

TEST(CheckHealth, StatusDecidesAndFailuresAnswerFalse) {
  unsigned status = 204;
  // status is read by reference on the server's thread. Each call blocks until answered, so
  // changing it between calls cannot race. Only /actuator/health gets the chosen status.
  test::LoopbackHttpServer server([&](const std::string& target) -> CannedReply {
    return {target == "/actuator/health" ? status : 404u, "application/json", R"({"status":"UP"})"};
  });
  DataBridgeSettings settings;
  settings.port = server.port();
  // The apiUrl argument is ignored; health goes to settings.port. A 204 answers true, even though
  // the server sends no body for it.
  EXPECT_EQ(call(check_health, "check_health", {{"apiUrl", "ignored"}}, settings).payload, true);
  status = 503;
  // A 503 answers false.
  EXPECT_EQ(call(check_health, "check_health", {}, settings).payload, false);
  const test::ReservedPort closed;
  settings.port = closed.port();
  const auto refused = call(check_health, "check_health", {}, settings);
  // A refused connection is still a successful call whose payload is false, not a rejection.
  EXPECT_TRUE(refused.ok);
  EXPECT_EQ(refused.payload, false);
}

TEST(CheckHealth, PendingCallsAgainstASilentServerDoNotStallTheRunTime) {
  // Every request is read and then held, so each health call can end only by its 3 s limit.
  test::LoopbackHttpServer server([](const std::string&) -> CannedReply { return {.status = 200, .content_type = "", .body = "", .never_answer = true}; });
  DataBridgeSettings settings;
  settings.port = server.port();
  settings.health_time_limit = 3s;
  std::vector<std::future<test::Answer>> answers;
  for (int i = 0; i < 200; ++i) {
    auto pending = make_call("check_health");
    answers.push_back(std::move(pending.answer));
    runtime::spawn_detached(check_health(std::move(pending.invocation), settings));
  }
  // Waiting for 50 requests to arrive makes sure many health calls really are pending before the
  // status call is timed.
  ASSERT_TRUE(test::wait_until([&] { return server.requests() >= 50; }, 5s));

  const auto backend = make_backend_handle();
  const auto started = std::chrono::steady_clock::now();
  auto status = make_call("get_backend_boot_status");
  runtime::spawn_detached(get_backend_boot_status(std::move(status.invocation), backend));
  // The boot status must answer within 100 ms despite 200 pending health calls, showing that they
  // do not block the run time.
  ASSERT_EQ(status.answer.wait_for(100ms), std::future_status::ready)
      << "status took longer than 100 ms while health calls were pending";
  const auto elapsed = std::chrono::steady_clock::now() - started;
  // A fresh backend handle reports state "starting" with a null message.
  EXPECT_EQ(status.answer.get().payload.dump(), R"({"message":null,"state":"starting"})");
  std::printf("boot status answered in %lld us with 200 health calls pending\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));

  // Each pending health call must end by its limit as a successful false answer, well within 10 s.
  for (auto& answer : answers) {
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    const auto result = answer.get();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.payload, false);
  }
}

}  // namespace
}  // namespace kav
