/*
 * Implements BootFixture's setup and helpers. SetUp points HOME and LOCALAPPDATA into the test's
 * temporary folder, clears the environment variables the shipped programs read, and overrides the
 * executable folder. TearDown kills and reports any server process whose command line names that
 * folder. The ship_ methods place a server under the shipped resources folder, and fast_settings
 * gives short timings on the reserved port. The log helpers search the desktop log lines.
 */
#include "boot_fixture.hpp"

#include <signal.h>

#include <algorithm>

#include "platform/os/environment.hpp"
#include "runtime/async_mutex.hpp"

namespace kav::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

void BootFixture::SetUp() {
  env_.unset("XDG_DATA_HOME");
  env_.set("HOME", (temp_.path() / "home").string());
  env_.set("LOCALAPPDATA", local_.string());
  // A value of any of these inherited from the runner would change what the shipped programs do,
  // so each test starts with none set and sets only the ones it needs.
  for (const char* name : {"STANDIN_HEALTHY_AFTER_MS", "STANDIN_NEVER_HEALTHY", "STANDIN_HEALTH_STATUS",
                           "STANDIN_STDERR_BYTES", "STANDIN_STDERR_INVALID_UTF8", "STANDIN_STDOUT_BYTES",
                           "STANDIN_EXIT_CODE", "STANDIN_EXIT_AFTER_MS", "STANDIN_SILENT", "STANDIN_PID_FILE",
                           "KAV_FAKE_STDERR"}) {
    env_.unset(name);
  }
  // The fake launcher writes its args.<pid> and cwd.<pid> records into this folder.
  env_.set("KAV_FAKE_RECORD", record_.string());
  fs::create_directories(exe_dir_);
  fs::create_directories(record_);
  // TearDown clears this override again with std::nullopt.
  os::override_executable_dir(exe_dir_);
}

void BootFixture::TearDown() {
  // Leftovers are killed before the expectation fails, so one test's server cannot linger into the
  // next.
  const auto left = live_servers();
  for (long pid : left) ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_TRUE(left.empty()) << left.size() << " server process(es) outlived the test";
  os::override_executable_dir(std::nullopt);
}

void BootFixture::ship_standin() {
#ifdef KAV_STANDIN_SIDECAR_DIR
  const fs::path built = KAV_STANDIN_SIDECAR_DIR;
  if (fs::exists(built / "backend.jar") && fs::exists(built / "jre/bin/java")) {
    fs::create_directories(shipped_.parent_path());
    // The built folder is linked into place rather than copied.
    fs::create_directory_symlink(built, shipped_);
    return;
  }
#endif
  // Reached when the build did not define the folder or the folder lacks the jar or the java
  // launcher.
  GTEST_SKIP() << "the Java stand-in (target standin_sidecar) is not built";
}

void BootFixture::ship_fake_launcher() {
  // The jar only has to exist; the launcher script never reads it.
  write_file(shipped_ / "backend.jar", "not really a jar");
  // exec -a keeps the launcher's path (inside our folder) as the process's
  // name, so leftovers can be found.
  write_file(shipped_ / "jre/bin/java",
             "#!/bin/bash\n"
             "printf '%s\\n' \"$0\" \"$@\" > \"$KAV_FAKE_RECORD/args.$$\"\n"
             "pwd > \"$KAV_FAKE_RECORD/cwd.$$\"\n"
             "if [ -n \"$KAV_FAKE_STDERR\" ]; then cat \"$KAV_FAKE_STDERR\" >&2; fi\n"
             "exec -a \"$0\" sleep 60\n",
             /*executable=*/true);
}

BootSettings BootFixture::fast_settings(std::chrono::milliseconds deadline) const {
  BootSettings settings;
  settings.port = port_;
  settings.boot_deadline = deadline;
  // Timings of a few hundred milliseconds let several probe and retry cycles fit inside a deadline
  // of a few seconds.
  settings.probe_window = 300ms;
  settings.request_timeout = 300ms;
  settings.probe_interval = 50ms;
  settings.retry_delay = 200ms;
  return settings;
}

long BootFixture::held_child_id(const BackendHandle& handle) {
  // The child slot is read under the handle's mutex, so it is never seen mid-change; -1 means no
  // child is held.
  return run_to_end([](BackendHandle handle) -> awaitable<long> {
    auto lock = co_await handle->mutex.lock();
    co_return handle->manager.child ? handle->manager.child->id() : -1;
  }(handle));
}

bool BootFixture::log_has_in_order(const std::vector<std::string>& expected) const {
  const auto lines = log();
  auto at = lines.begin();
  for (const auto& want : expected) {
    // Each search starts just after the previous match, which enforces the order. For example,
    // {"A","B"} in [B, A, C, B] finds A at index 1 and then B at index 3.
    at = std::find(at, lines.end(), want);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

int BootFixture::log_count(const std::string& line) const {
  const auto lines = log();
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace kav::test
