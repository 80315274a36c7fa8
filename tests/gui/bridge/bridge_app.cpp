// A small application on the web-view layer for testing the page <-> program
// bridge in a real web view. Its page runs a battery of checks and reports
// them through the bridge; the program prints the report and exits.
//
// Modes: "bridge" (the battery) and "restart" (restart once, then exit; the
// steps are written to the file named by KAV_TEST_MARKER).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "context/application_context.hpp"
#include "fixture_table.hpp"
#include "platform/webview/builder.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "bridge_page.hpp"

using namespace kav;

namespace {

void append_marker(const std::string& text) {
  const char* marker = std::getenv("KAV_TEST_MARKER");
  if (!marker) return;
  std::ofstream out(marker, std::ios::app);
  out << text << "\n";
}

bool marker_says(const std::string& text) {
  const char* marker = std::getenv("KAV_TEST_MARKER");
  if (!marker) return false;
  std::ifstream in(marker);
  std::string line;
  while (std::getline(in, line)) {
    if (line == text) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "bridge";
  static test::FixtureTable fixture(
      {{"/index.html", std::string(test::BRIDGE_PAGE_HTML)},
       {"/frame.html", std::string(test::BRIDGE_FRAME_HTML)},
       {"/checks.js", std::string(test::BRIDGE_CHECKS_JS)},
       {"/frame.js", std::string(test::BRIDGE_FRAME_JS)}},
      {}, {"'sha256-notTheHashOfAnyInlineScriptAAAAAAAAAAAAAAAAA='"});

  ApplicationContext context = build_generated_context(fixture.table());
  context.config.identifier = "com.kavelund.bridge-test";
  context.config.windows[0].title = "kavelund bridge test";
  static int echo_calls = 0;

  wv::Builder builder;
  builder.plugin(wv::plugins::process()).plugin(wv::plugins::dialog());
  builder.invoke_handler([](wv::AppHandle& app, wv::Invocation call) {
    const std::string& name = call.name();
    if (name == "echo") {
      ++echo_calls;
      call.resolve(call.args().value("text", nlohmann::json()));
    } else if (name == "fail_with") {
      call.reject(call.args().value("text", nlohmann::json()));
    } else if (name == "slow_echo") {
      // Answered later, from another thread.
      std::thread([call = std::move(call)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        call.resolve(call.args().value("text", nlohmann::json()));
      }).detach();
    } else if (name == "dropped") {
      // Handled, then dropped unanswered.
    } else if (name == "report") {
      nlohmann::json report = call.args();
      report["echo_calls_seen_by_program"] = echo_calls;
      std::printf("REPORT %s\n", report.dump().c_str());
      std::fflush(stdout);
      call.resolve(nullptr);
      app.exit(0);
    } else {
      return false;
    }
    return true;
  });
  if (mode == "restart") {
    builder.setup([](wv::AppHandle& app) -> Status {
      if (marker_says("started")) {
        append_marker("second copy");
        app.exit(0);
      } else {
        append_marker("started");
        app.restart();
      }
      return ok();
    });
  }

  auto app = builder.build(std::move(context));
  if (!app) {
    std::fprintf(stderr, "build failed: %s\n", app.error().c_str());
    return 101;
  }
  app->run([mode](wv::AppHandle& handle, const wv::RunEvent& event) {
    if (event.kind != wv::RunEventKind::ExitRequested || mode != "restart") return;
    append_marker("exit requested " + std::to_string(event.exit_code.value_or(-1)));
    // Exit-time work on another thread: the process must wait for it.
    std::thread([hold = handle.hold_exit()]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      append_marker("exit work done");
      hold.release();
    }).detach();
  });
}
