// Drives the real command bridge from a page: a window of our layer loads a
// fixture page whose script (bridge_fuzz.js, or the round-trip benchmark)
// invokes commands through window.__KAVELUND_BRIDGE__ and reports back. The
// real dispatcher and plug-ins answer. Exit code 0 when the page reports
// success and no message without the run's key was routed.
#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <brotli/encode.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "context/application_context.hpp"
#include "platform/webview/builder.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "shell/handle_command.hpp"
#include "supervisor/backend_manager.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::uint8_t> brotli(const std::string& text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 64);
  std::size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A loopback port that nothing listens on.
std::uint16_t closed_port() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

// An xdg-open that does nothing, first on PATH: the fuzzed page may open URLs.
void install_silent_opener(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "xdg-open") << "#!/bin/sh\nexit 0\n";
  fs::permissions(folder / "xdg-open", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (folder.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

// The page's assets; they must outlive the application.
struct FixtureAssets {
  std::vector<std::string_view> keys{"/bridge_page.js", "/index.html"};
  std::vector<std::vector<std::uint8_t>> streams;
  std::vector<kav::WebAsset> assets;
  std::vector<std::uint32_t> slots;

  explicit FixtureAssets(const std::string& script) {
    streams.push_back(brotli(script));
    streams.push_back(brotli(
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>bridge fuzz</title>"
        "<script src=\"/bridge_page.js\" defer></script></head><body>fuzzing</body></html>"));
    for (std::size_t i = 0; i < keys.size(); ++i) assets.push_back({keys[i], streams[i]});
    slots = kav::make_asset_slots(keys);
  }
  kav::WebAssetTable table() const { return kav::WebAssetTable{assets, slots, {}, {}}; }
};

}  // namespace

int main(int argc, char** argv) {
  const int total = argc > 1 ? std::atoi(argv[1]) : 100000;
  static const fs::path work = fs::temp_directory_path() / ("bridge-page-" + std::to_string(::getpid()));
  install_silent_opener(work / "bin");
  ::setenv("HOME", (work / "home").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);

  // Bounded in time whatever the page does; a busy machine takes minutes.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::minutes(10));
    std::fprintf(stderr, "bridge page: no report within 10 minutes\n");
    std::_Exit(3);
  }).detach();

  static FixtureAssets assets(read_file(KAV_BRIDGE_PAGE_SCRIPT));
  const std::uint16_t port = closed_port();
  kav::ApplicationContext context = kav::build_generated_context(assets.table());
  // Its own title, so display tests that look for the program's window by
  // title never take this one for it.
  context.config.windows.at(0).title = "Kavelund bridge page";
  context.config.windows.at(0).url =
      "index.html?total=" + std::to_string(total) + "&closedPort=" + std::to_string(port);

  static std::atomic<bool> keyless_routed{false};
  kav::wv::Builder builder;
  builder.manage(kav::make_backend_handle(kav::BootSettings{.port = port}));
  builder.plugin(kav::wv::plugins::shell())
      .plugin(kav::wv::plugins::process())
      .plugin(kav::wv::plugins::notification())
      .plugin(kav::wv::plugins::dialog())
      .plugin(kav::wv::plugins::global_shortcut());
  builder.invoke_handler([](kav::wv::AppHandle& app, kav::wv::Invocation call) {
    if (call.name() == "__fuzz_keyless") {
      keyless_routed = true;
      call.resolve(nullptr);
      return true;
    }
    if (call.name() != "__fuzz_report") return kav::handle_command(app, std::move(call));
    const json& report = call.args();
    std::printf("bridge page report: %s\n", report.dump().c_str());
    // The page judges its own calls; only the native side sees keyless messages.
    if (keyless_routed) std::printf("a message without the run's key was routed\n");
    const bool passed = report.value("passed", false) && !report.contains("error") && !keyless_routed;
    std::printf("bridge page: %s\n", passed ? "passed" : "FAILED");
    std::fflush(stdout);
    call.resolve(nullptr);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    app.exit(passed ? 0 : 1);
    return true;
  });

  auto app = builder.build(std::move(context));
  if (!app) {
    std::fprintf(stderr, "bridge page: %s\n", app.error().c_str());
    return 2;
  }
  app->run([](kav::wv::AppHandle&, const kav::wv::RunEvent&) {});
}
