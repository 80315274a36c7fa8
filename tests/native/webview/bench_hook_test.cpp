// The benchmarks' script hook is off unless its variable names a readable
// file, so a normal start adds nothing to the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/webview/gtk/bench_hook.hpp"

namespace kav::wv::gtk {
namespace {

TEST(BenchHook, AddsNothingUnlessTheVariableNamesAReadableFile) {
  const auto folder = std::filesystem::temp_directory_path() / ("bench-hook-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto script = folder / "probe.js";
  std::ofstream(script) << "window.webkit.messageHandlers.kavelundBench.postMessage('x');\n";

  EXPECT_EQ(bench_script_at(nullptr), std::nullopt);
  EXPECT_EQ(bench_script_at(""), std::nullopt);
  EXPECT_EQ(bench_script_at((folder / "missing.js").c_str()), std::nullopt);
  EXPECT_EQ(bench_script_at(folder.c_str()), std::nullopt);  // a folder, not a script
  EXPECT_EQ(bench_script_at(script.c_str()),
            "window.webkit.messageHandlers.kavelundBench.postMessage('x');\n");
  std::filesystem::remove_all(folder);
}

TEST(BenchHook, OffWhenTheVariableIsUnset) {
  ::unsetenv(BENCH_SCRIPT_VARIABLE);
  // Without the variable the manager is never touched.
  EXPECT_FALSE(install_bench_hook(nullptr));
}

}  // namespace
}  // namespace kav::wv::gtk
