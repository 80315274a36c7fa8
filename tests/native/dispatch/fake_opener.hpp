// A recording stand-in for xdg-open, first on PATH while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kav::test {

namespace fs = std::filesystem;

// Writes a fake `xdg-open` that records its arguments (NUL-separated, after
// their count), sleeps FAKE_OPENER_SLEEP seconds and exits with the status in
// FAKE_OPENER_STATUS.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("fake-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    log_ = folder_ / "calls";
    std::ofstream script(folder_ / "xdg-open");
    script << "#!/bin/sh\n"
              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> \""
           << log_.string() << "\"\n"
           << "sleep \"${FAKE_OPENER_SLEEP:-0}\"\n"
           << "exit \"${FAKE_OPENER_STATUS:-0}\"\n";
    script.close();
    fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
    const char* old = std::getenv("PATH");
    old_path_ = old ? old : "";
    ::setenv("PATH", (folder_.string() + ":" + old_path_).c_str(), 1);
    ::unsetenv("FAKE_OPENER_STATUS");
    ::unsetenv("FAKE_OPENER_SLEEP");
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    ::unsetenv("FAKE_OPENER_STATUS");
    ::unsetenv("FAKE_OPENER_SLEEP");
    fs::remove_all(folder_);
  }

  // Every recorded call: its argument count and its arguments.
  std::vector<std::pair<int, std::vector<std::string>>> calls() const {
    std::vector<std::pair<int, std::vector<std::string>>> out;
    std::ifstream in(log_, std::ios::binary);
    std::string count;
    while (std::getline(in, count)) {
      std::pair<int, std::vector<std::string>> call{std::stoi(count), {}};
      for (int i = 0; i < call.first; ++i) {
        std::string argument;
        std::getline(in, argument, '\0');
        call.second.push_back(argument);
      }
      out.push_back(call);
    }
    return out;
  }

  fs::path folder_;
  fs::path log_;
  std::string old_path_;
};

}  // namespace kav::test
