// Whole boots under Windows with the fake server shipped as jre\bin\java.exe,
// in a data folder whose path holds non-ASCII letters: staging, the command
// line, the log lines and the status answers must all carry it intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/os/environment.hpp"
#include "platform/os/utf8_path.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/control_commands.hpp"
#include "supervisor/sidecar_paths.hpp"
#include "windows_test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A trailing '\r' is dropped so CRLF and LF files compare alike; a missing file gives an empty
// vector.
std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class WindowsBoot : public testing::Test {
 protected:
  void SetUp() override {
    // Every behaviour variable is cleared so values from the runner's own environment cannot leak
    // in; env_ restores them afterwards.
    for (const wchar_t* name : {L"STANDIN_HEALTHY_AFTER_MS", L"STANDIN_NEVER_HEALTHY", L"STANDIN_SILENT",
                                L"STANDIN_STDERR_BYTES", L"STANDIN_EXIT_CODE", L"STANDIN_EXIT_AFTER_MS"}) {
      env_.unset(name);
    }
    // With LOCALAPPDATA under the temp tree, the data folder resolves to data_, which the first
    // test checks through app_data_dir.
    env_.set(L"LOCALAPPDATA", local_.wstring());
    env_.set(L"USERPROFILE", (temp_.path() / L"home").wstring());
    env_.unset(L"HOME");
    env_.set(L"KAV_FAKE_RECORD", record_.wstring());
    fs::create_directories(record_);
    fs::create_directories(shipped_ / "jre" / "bin");
    std::ofstream(shipped_ / "backend.jar") << "not really a jar";
    // The shipped layout is a placeholder backend.jar and the server binary as jre\bin\java.exe;
    // the executable-dir override makes the supervisor find it under exe_dir_.
    fs::copy_file(KAV_FAKE_SERVER, shipped_ / "jre" / "bin" / "java.exe");
    os::override_executable_dir(exe_dir_);
    port_ = test::free_port();
  }

  void TearDown() override {
    // Leftover processes are ended before the check fails, so they do not outlive the test run.
    const auto left = test::processes_under(temp_.path());
    for (DWORD pid : left) {
      if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        ::TerminateProcess(process, 9);
        ::CloseHandle(process);
      }
    }
    EXPECT_TRUE(left.empty()) << left.size() << " server process(es) outlived the test";
    os::override_executable_dir(std::nullopt);
  }

  // Short timings keep each boot cycle well under a second; only the overall deadline differs per
  // test.
  BackendHandle make_handle(std::chrono::milliseconds deadline) const {
    BootSettings settings;
    settings.port = port_;
    settings.boot_deadline = deadline;
    settings.probe_window = 500ms;
    settings.request_timeout = 500ms;
    settings.probe_interval = 50ms;
    settings.retry_delay = 300ms;
    return make_backend_handle(settings);
  }

  // Reads the child id under the handle's mutex, giving -1 when no child is held.
  long held_child_id(const BackendHandle& handle) const {
    return test::run_to_end([](BackendHandle handle) -> awaitable<long> {
      auto lock = co_await handle->mutex.lock();
      co_return handle->manager.child ? handle->manager.child->id() : -1;
    }(handle));
  }

  std::string status_json(const BackendHandle& handle) const {
    return boot_status_json(test::run_to_end(read_boot_status(handle)));
  }

  // The desktop log's messages without their "[seconds] " prefix.
  std::vector<std::string> log() const {
    std::vector<std::string> out;
    for (auto& line : read_lines(data_ / "logs" / "desktop-backend.log")) {
      // A line such as "[1.25] Backend boot marked READY" becomes "Backend boot marked READY";
      // lines without "] " are kept whole.
      const auto space = line.find("] ");
      out.push_back(space == std::string::npos ? line : line.substr(space + 2));
    }
    return out;
  }
  int log_count(const std::string& line) const {
    const auto lines = log();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  // temp_ must stay declared before the paths built from it, since members initialize in
  // declaration order.
  test::WideEnv env_;
  test::WideTempDir temp_;
  fs::path exe_dir_ = temp_.path() / "app";
  fs::path shipped_ = exe_dir_ / "resources" / "sidecar";
  fs::path local_ = temp_.path() / "AppData" / "Local";
  fs::path data_ = local_ / "Kavelund";
  fs::path staged_ = data_ / "sidecar";
  fs::path record_ = temp_.path() / "record";
  std::uint16_t port_ = 0;
};

std::string utf8(const fs::path& path) { return os::path_to_utf8(path); }

TEST_F(WindowsBoot, StagesSpawnsProbesAndTurnsReadyInANonAsciiFolder) {
  // The server answers 503 for its first 300 ms, so the boot must probe more than once before
  // turning ready.
  env_.set(L"STANDIN_HEALTHY_AFTER_MS", L"300");
  auto handle = make_handle(30s);
  ASSERT_TRUE(test::run_to_end(run_backend_boot(handle)));
  EXPECT_EQ(status_json(handle), R"({"state":"ready","message":null})");
  EXPECT_EQ(utf8(app_data_dir()), utf8(data_));

  const fs::path java = staged_ / "jre" / "bin" / "java.exe";
  const fs::path server_log = data_ / "logs" / "kavelund-backend.log";
  const auto lines = log();
  // Log lines carry paths as UTF-8, so each expected path is converted the same way before
  // comparing.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Staging sidecar from " + utf8(shipped_) + " to " + utf8(staged_)),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Backend spawn requested. java=" + utf8(java) + " jar=" + utf8(staged_ / "backend.jar") +
                          " work_dir=" + utf8(data_) + " log_file=" + utf8(server_log)),
            lines.end())
      << testing::PrintToString(lines);
  EXPECT_EQ(lines.back(), "Backend boot marked READY");

  // The child got the server's command line and folder, letters intact.
  const long pid = held_child_id(handle);
  ASSERT_GT(pid, 0);
  // The server wrote its argv in UTF-8, one per line, into args.<pid>; the first entry is the
  // staged java.exe path.
  const auto args = read_lines(record_ / ("args." + std::to_string(pid)));
  EXPECT_EQ(args, (std::vector<std::string>{utf8(java), "-Dspring.profiles.active=embedded",
                                            "-Dlogging.file.name=" + utf8(server_log), "-jar",
                                            utf8(staged_ / "backend.jar"),
                                            "--server.port=" + std::to_string(port_)}));
  const auto cwd = read_lines(record_ / ("cwd." + std::to_string(pid)));
  ASSERT_EQ(cwd.size(), 1u);
  EXPECT_EQ(cwd[0], utf8(data_));
  // The captured standard output reached the server log.
  const auto server_lines = read_lines(server_log);
  // The server prints this line to stdout, so finding it in the server log shows captured output
  // was written there.
  EXPECT_TRUE(std::any_of(server_lines.begin(), server_lines.end(), [](const std::string& line) {
    return line.find("fake server on port") != std::string::npos;
  }));

  // Stop terminates the child; nothing of it is left in the process list.
  test::run_to_end(stop_backend_on_exit(handle));
  EXPECT_FALSE(test::process_alive(static_cast<DWORD>(pid)));
  EXPECT_TRUE(test::processes_under(temp_.path()).empty());
  EXPECT_EQ(held_child_id(handle), -1);
}

TEST_F(WindowsBoot, ACrashLoopIsPacedAndLogsTheExitCodeAndTheStderrTail) {
  // Never healthy, 20 stderr bytes, then exit code 3 after 200 ms: every spawned child dies before
  // any probe succeeds.
  env_.set(L"STANDIN_NEVER_HEALTHY", L"1");
  env_.set(L"STANDIN_STDERR_BYTES", L"20");
  env_.set(L"STANDIN_EXIT_CODE", L"3");
  env_.set(L"STANDIN_EXIT_AFTER_MS", L"200");
  auto handle = make_handle(4s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  EXPECT_EQ(booted.error(), "Backend failed to start within 3 minutes. Check logs for details.");
  EXPECT_EQ(status_json(handle), R"({"state":"failed","message":"Cannot connect to backend"})");
  EXPECT_GE(log_count("Backend process exited with status: exit code: 3"), 1) << testing::PrintToString(log());
  // Twenty bytes of the 16-character pattern are the full pattern followed by its first four
  // characters.
  EXPECT_GE(log_count("Backend stderr tail: 0123456789abcdef0123"), 1);
  // Paced: each cycle probes a full window and waits the retry delay, so a
  // 4 s boot holds only a handful of spawns, never a tight loop.
  const int spawns = log_count("Backend process spawn succeeded");
  // With a 500 ms probe window plus a 300 ms retry delay, one cycle takes at least 800 ms, so a 4
  // s deadline fits about five spawns.
  EXPECT_GE(spawns, 2);
  EXPECT_LE(spawns, 6);
  EXPECT_EQ(log().back(), "Backend boot marked FAILED (Cannot connect to backend)");
  // A child's end closes its pipes, which is no read error; every child was
  // put in the job that ends it with the program.
  for (const auto& line : log()) {
    EXPECT_EQ(line.find("capture stopped"), std::string::npos) << line;
    EXPECT_EQ(line.find("not tied"), std::string::npos) << line;
  }
}

TEST_F(WindowsBoot, ASilentServerIsStoppedAtTheDeadlineAndLeavesNothing) {
  // The server accepts connections but never replies, so each probe ends only at the 500 ms
  // request timeout.
  env_.set(L"STANDIN_SILENT", L"1");
  auto handle = make_handle(2s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  EXPECT_EQ(held_child_id(handle), -1);
  // No second attempt and no held child show the silent child was stopped at the 2 s deadline
  // instead of respawned.
  EXPECT_EQ(log_count("Backend spawn attempt 2"), 0);
  EXPECT_TRUE(test::processes_under(temp_.path()).empty());
}

}  // namespace
}  // namespace kav
