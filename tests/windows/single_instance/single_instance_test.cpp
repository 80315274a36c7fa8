// Single instance under Windows with two real copies of a probe that runs the
// single-instance plug-in: the second hands its arguments and folder to the
// first and ends with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/os/child_process.hpp"
#include "platform/os/utf8_path.hpp"
#include "../supervisor/windows_test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives the child's wait to completion, then polls once to read the code; a non-Exited poll fails
// the check but its exit_code is still returned.
std::uint32_t wait_for_exit(os::ChildProcess& child) {
  test::run_to_end(child.wait());
  const auto ended = child.try_wait();
  EXPECT_EQ(ended.kind, os::ExitPoll::Kind::Exited);
  return ended.exit_code;
}

TEST(SingleInstance, ASecondCopyHandsOverItsArgumentsAndFolderAndExitsZero) {
  test::WideTempDir temp;
  // Appending this test process's id keeps the identifier apart from other runs at the same time;
  // both copies get it as their first argument.
  const std::string identifier = "com.kavelund.desktop.test-" + std::to_string(::GetCurrentProcessId());
  const std::string record = os::path_to_utf8(temp.path() / "handed-over.json");
  // The message window class and title the test expects the plug-in to create, built from the
  // identifier and widened through fs::path for FindWindowExW.
  const std::wstring window_class = fs::path(identifier + "-sic").wstring();
  const std::wstring window_title = fs::path(identifier + "-siw").wstring();

  auto first = os::ChildProcess::spawn(os::SpawnSpec{KAV_PROBE, {identifier, record}, temp.path()});
  ASSERT_TRUE(first) << first.error();
  // The first copy is ready once its message window exists.
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  // Polls message-only windows every 20 ms for up to 30 s, stopping early if the first copy has
  // already ended, since the second copy must find it running.
  while (::FindWindowExW(HWND_MESSAGE, nullptr, window_class.c_str(), window_title.c_str()) == nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the first copy never opened its window";
    ASSERT_EQ(first->try_wait().kind, os::ExitPoll::Kind::Running);
    std::this_thread::sleep_for(20ms);
  }

  // A working folder with non-ASCII letters checks that the folder hand-over keeps wide paths
  // intact.
  const fs::path second_folder = temp.path() / L"zweite Kopie \u00e6\u00f8\u00e5";
  fs::create_directories(second_folder);
  auto second = os::ChildProcess::spawn(
      os::SpawnSpec{KAV_PROBE, {identifier, record, "--open", "Zo\xC3\xAB \xC5\x81ukasz & \"quoted\""}, second_folder});
  ASSERT_TRUE(second) << second.error();
  // The second copy is awaited first; the first only exits 0 after it received a hand-over, so its
  // exit code confirms delivery.
  EXPECT_EQ(wait_for_exit(*second), 0u);
  EXPECT_EQ(wait_for_exit(*first), 0u);

  std::ifstream in(temp.path() / "handed-over.json", std::ios::binary);
  // Parsing without exceptions yields a discarded value on a missing or broken file, so the
  // is_object check fails cleanly.
  const auto handed = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(handed.is_object());
  // The handed list is the second copy's whole command line, including the argument with spaces,
  // an ampersand and quotes, so quoting survives the hand-over.
  EXPECT_EQ(handed["args"], (nlohmann::json{identifier, record, "--open", "Zo\xC3\xAB \xC5\x81ukasz & \"quoted\""}));
  EXPECT_EQ(handed["cwd"], os::path_to_utf8(second_folder));
}

}  // namespace
}  // namespace kav
