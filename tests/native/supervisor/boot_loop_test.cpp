// Whole boots with real server processes: the Java stand-in where the server's
// behaviour matters, a scripted fake launcher where exact output does.
#include <fstream>
#include <fcntl.h>

#include <future>
#include <thread>
#include <signal.h>
#include <unistd.h>

#include "boot_fixture.hpp"
#include "loopback_http_server.hpp"
#include "other_user.hpp"
#include "supervisor/backend_process.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/control_commands.hpp"
#include "supervisor/data_commands.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::read_file;

class Boot : public test::BootFixture {};

// Reads the status through the handle and renders it as compact JSON for comparison.
std::string status_json(const BackendHandle& handle) {
  return boot_status_json(test::run_to_end(read_boot_status(handle)));
}

TEST_F(Boot, AServerAlreadyAnsweringIsAdoptedWithoutASpawn) {
  // Before any boot, a local HTTP server on the reserved port answers the health path with UP.
  test::LoopbackHttpServer server(
      [](const std::string& target) -> test::CannedReply {
        return {target == "/actuator/health" ? 200u : 404u, "application/json", R"({"status":"UP"})"};
      },
      port_);
  auto handle = make_handle(10s);
  EXPECT_TRUE(test::run_to_end(run_backend_boot(handle)));
  EXPECT_EQ(status_json(handle), R"({"state":"ready","message":null})");
  EXPECT_EQ(log(), (std::vector<std::string>{"Backend boot retry loop started", "Backend health check succeeded",
                                             "Backend boot marked READY"}));
  // -1 because the boot adopted the answering server instead of spawning a child.
  EXPECT_EQ(held_child_id(handle), -1);
  // The exit leaves a server that was not ours alone (it keeps answering).
  test::run_to_end(stop_backend_on_exit(handle));
  // This is the request count before the probe below; a rise proves the server still answers after
  // the exit's stop.
  const auto requests = server.requests();
  EXPECT_TRUE(test::run_to_end(wait_for_backend_health(backend_health_url(port_), 1s, 300ms, 50ms)));
  EXPECT_GT(server.requests(), requests);
}

TEST_F(Boot, AnotherUsersServerOnThePortIsNeitherProbedNorAdopted) {
  // Starting a process as another user needs root, so the test is skipped without it.
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  test::OtherUserProcess theirs(test::healthy_http_server(port_));
  ASSERT_TRUE(theirs.ready());
  ship_fake_launcher();
  auto handle = make_handle(1s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  // The boot fails with the text naming the port instead of adopting that server.
  EXPECT_EQ(booted.error(), foreign_port_text(port_));
  EXPECT_EQ(status_json(handle), R"({"state":"failed","message":"Cannot connect to backend"})");
  // The message is logged once, not once per cycle.
  EXPECT_EQ(log_count(foreign_port_text(port_)), 1);
  // check_health must also answer false for the foreign server.
  auto check = test::make_call("check_health");
  runtime::spawn_detached(check_health(std::move(check.invocation), DataBridgeSettings{.port = port_}));
  EXPECT_EQ(check.answer.get().payload, false);
  theirs.stop();
  // An empty report means the other user's server received no request at all.
  EXPECT_EQ(theirs.report(), "") << "requests reached the other user's server";
}

TEST_F(Boot, AnotherUsersListenerIsNamedInTheStatusWhileTheBootGoesOn) {
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  test::OtherUserProcess theirs(test::healthy_http_server(port_));
  ASSERT_TRUE(theirs.ready());
  ship_fake_launcher();
  auto handle = make_handle(4s);
  // The boot runs on its own thread so the status can be polled while it retries.
  auto boot = std::async(std::launch::async, [&] { return test::run_to_end(run_backend_boot(handle)); });
  const std::string starting = R"({"state":"starting","message":")" + foreign_port_text(port_) + R"("})";
  // One 2 s deadline bounds the first poll, and the second poll gets one extra second.
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (status_json(handle) != starting && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(status_json(handle), starting);

  // The listener goes: the message goes with it while the boot carries on.
  theirs.stop();
  while (status_json(handle) == starting && std::chrono::steady_clock::now() < deadline + 1s) {
    std::this_thread::sleep_for(20ms);
  }
  // rfind at position 0 is a prefix test: the status must now be starting with a null message.
  EXPECT_EQ(status_json(handle).rfind(R"({"state":"starting","message":null})", 0), 0u) << status_json(handle);
  EXPECT_EQ(theirs.report(), "") << "requests reached the other user's server";
  test::run_to_end(stop_backend_on_exit(handle));
  boot.wait();
}

TEST_F(Boot, FirstSpawnStagesStartsWithTheCommandLineAndTurnsReady) {
  ship_standin();
  // The server turns healthy 500 ms after it starts, well inside the first cycle's reach.
  env_.set("STANDIN_HEALTHY_AFTER_MS", "500");
  auto handle = make_handle(30s);
  // Before any boot has run, the status reads starting.
  EXPECT_EQ(status_json(handle), R"({"state":"starting","message":null})");
  ASSERT_TRUE(test::run_to_end(run_backend_boot(handle)));
  EXPECT_EQ(status_json(handle), R"({"state":"ready","message":null})");

  const fs::path data = local_ / "Kavelund";
  const fs::path server_log = data / "logs" / "kavelund-backend.log";
  // Other lines may come between these. The fixed order is: stage the shipped folder, spawn from
  // the staged copy with the data folder as the working folder, then pass the health check and
  // mark READY.
  EXPECT_TRUE(log_has_in_order({
      "Backend boot retry loop started",
      "Backend spawn attempt 1",
      "Staging sidecar from " + shipped_.string() + " to " + staged_.string(),
      "Sidecar staged successfully in LocalAppData",
      "Backend spawn requested. java=" + (staged_ / "jre/bin/java").string() +
          " jar=" + (staged_ / "backend.jar").string() + " work_dir=" + data.string() +
          " log_file=" + server_log.string(),
      "Backend process spawn succeeded",
      "Backend health check succeeded",
      "Backend boot marked READY",
  })) << testing::PrintToString(log());
  // A single attempt was enough.
  EXPECT_EQ(log_count("Backend spawn attempt 1"), 1);

  const long pid = held_child_id(handle);
  ASSERT_GT(pid, 0);
  // /proc cmdline separates arguments with NUL bytes, and turning them into newlines compares the
  // whole argument list as one string.
  std::string cmdline = read_file("/proc/" + std::to_string(pid) + "/cmdline");
  std::replace(cmdline.begin(), cmdline.end(), '\0', '\n');
  EXPECT_EQ(cmdline, (staged_ / "jre/bin/java").string() + "\n-Dspring.profiles.active=embedded\n" +
                         "-Dlogging.file.name=" + server_log.string() + "\n-jar\n" +
                         (staged_ / "backend.jar").string() + "\n--server.port=" + std::to_string(port_) + "\n");
  // The child's working folder is the data folder.
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd"), data);
  // The server was told to log into the same file the capture appends to.
  EXPECT_NE(read_file(server_log).find("STAND-IN"), std::string::npos);

  test::run_to_end(stop_backend_on_exit(handle));
  EXPECT_FALSE(test::process_alive(pid));
  EXPECT_EQ(held_child_id(handle), -1);
  // The exit's stop removes the child but leaves the status ready.
  EXPECT_EQ(status_json(handle), R"({"state":"ready","message":null})");
}

TEST_F(Boot, AServerThatExitsIsReportedWithItsTailAndStartedAgainInTheSameCycle) {
  ship_standin();
  // The server never turns healthy, writes 20 bytes to standard error with invalid UTF-8 among
  // them, and exits with code 3 after 300 ms, so each child ends within a cycle.
  env_.set("STANDIN_NEVER_HEALTHY", "1");
  env_.set("STANDIN_STDERR_BYTES", "20");
  env_.set("STANDIN_STDERR_INVALID_UTF8", "1");
  env_.set("STANDIN_EXIT_CODE", "3");
  env_.set("STANDIN_EXIT_AFTER_MS", "300");
  // Room for two starts of the Java runtime, which a busy machine may take seconds over.
  auto handle = make_handle(12s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  // The error text is fixed and does not follow the 12 s deadline actually used.
  EXPECT_EQ(booted.error(), "Backend failed to start within 3 minutes. Check logs for details.");
  // In the logged tail line, invalid bytes appear as replacement characters.
  EXPECT_TRUE(log_has_in_order({
      "Backend spawn attempt 1",
      "Backend process spawn succeeded",
      "Backend process exited with status: exit code: 3",
      "Backend stderr tail: 0123456789abcdef0123\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
      "Backend spawn attempt 2",
      "Backend process spawn succeeded",
  })) << testing::PrintToString(log());
  // The last line of the log is the FAILED mark.
  EXPECT_EQ(log().back(), "Backend boot marked FAILED (Cannot connect to backend)");
  // The stored tail keeps the raw bytes of every child; the staging ran once.
  EXPECT_EQ(log_count("Sidecar staged successfully in LocalAppData"), 1);
}

TEST_F(Boot, ANeverHealthyServerIsStoppedAtTheDeadline) {
  ship_standin();
  const auto pid_file = temp_.path() / "server.pid";
  // The pid file lets the test check the server after the handle has let go of it.
  env_.set("STANDIN_NEVER_HEALTHY", "1");
  env_.set("STANDIN_PID_FILE", pid_file.string());
  auto handle = make_handle(3s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  EXPECT_EQ(booted.error(), "Backend failed to start within 3 minutes. Check logs for details.");
  EXPECT_EQ(status_json(handle), R"({"state":"failed","message":"Cannot connect to backend"})");
  EXPECT_EQ(held_child_id(handle), -1);
  // A running, unhealthy child is probed again, never started twice.
  EXPECT_EQ(log_count("Backend spawn attempt 2"), 0);
  const auto lines = log();
  ASSERT_GE(lines.size(), 2u);
  // The second-to-last line carries the boot's error, just before the FAILED mark.
  EXPECT_EQ(lines[lines.size() - 2],
            "Backend boot failed after retries: Backend failed to start within 3 minutes. Check logs for details.");
  const long pid = std::stol(read_file(pid_file));
  // The child was killed at the deadline, not merely forgotten.
  EXPECT_FALSE(test::process_alive(pid));
}

TEST_F(Boot, NoSidecarAnywhereFailsEveryAttempt) {
  auto handle = make_handle(1s);
  const auto booted = test::run_to_end(run_backend_boot(handle));
  ASSERT_FALSE(booted);
  EXPECT_EQ(booted.error(), "Bundled sidecar not found in application resources");
  const auto lines = log();
  // Counts attempt lines but not "attempt failed" lines, which share the same prefix.
  const auto attempts = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Backend spawn attempt ", 0) == 0 && line.find("failed") == std::string::npos;
  });
  // With a 200 ms retry delay, a 1 s deadline leaves room for at least two attempts.
  EXPECT_GE(attempts, 2);
  // Every attempt failed with the missing-sidecar error.
  EXPECT_EQ(log_count("Backend spawn attempt failed: Bundled sidecar not found in application resources"), attempts);
  EXPECT_EQ(log().back(), "Backend boot marked FAILED (Cannot connect to backend)");
  EXPECT_EQ(status_json(handle), R"({"state":"failed","message":"Cannot connect to backend"})");
}

TEST_F(Boot, ARunningServerThatWritesToStandardErrorIsNotReportedEveryCycle) {
  ship_fake_launcher();
  const auto data_file = temp_.path() / "stderr.txt";
  test::write_file(data_file, "a warning of a server that keeps running\n");
  // The fake launcher copies this file to standard error and then sleeps on as a live child.
  env_.set("KAV_FAKE_STDERR", data_file.string());
  auto handle = make_handle(2s);
  ASSERT_FALSE(test::run_to_end(run_backend_boot(handle)));
  // About four cycles, one child that never ended.
  EXPECT_EQ(log_count("Backend spawn attempt 1"), 1);
  EXPECT_EQ(log_count("Backend spawn attempt 2"), 0);
  const auto lines = log();
  // No tail line is logged at all, even though the running child wrote to standard error.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("Backend stderr tail: "); }),
            0)
      << testing::PrintToString(lines);
}

TEST_F(Boot, TwentyThousandStderrBytesKeepTheNewestInTheTailAndAllInTheServerLog) {
  ship_fake_launcher();
  std::string bytes(20000, '\0');
  // Byte i is (i*7 + i/256) % 256. For example, i=0 gives 0, i=1 gives 7, and i=256 gives 1793 %
  // 256 = 1. The data therefore includes NUL bytes and bytes that are not valid UTF-8.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  const auto data_file = temp_.path() / "stderr.bin";
  test::write_file(data_file, bytes);
  env_.set("KAV_FAKE_STDERR", data_file.string());

  auto handle = make_handle(10s);
  // Only the spawn runs here, with no boot loop around it.
  ASSERT_TRUE(test::run_to_end(spawn_backend_process(handle)));
  const auto server_log = local_ / "Kavelund/logs/kavelund-backend.log";
  // Waits until all 20000 bytes are in the server log, then 100 ms more so that any extra write
  // would show up as a mismatch.
  ASSERT_TRUE(test::wait_until([&] { return fs::exists(server_log) && fs::file_size(server_log) >= 20000; }, 10s));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(read_file(server_log), bytes);
  // The tail holder is copied out under the handle's mutex, and its own mutex is taken only after
  // the first is released, so the two locks are never held together.
  const auto tail = test::run_to_end([](BackendHandle handle) -> awaitable<std::string> {
    StderrTailHolder holder;
    {
      auto lock = co_await handle->mutex.lock();
      holder = handle->manager.stderr_tail;
    }
    auto lock = co_await holder->mutex.lock();
    co_return std::string(holder->bytes.begin(), holder->bytes.end());
  }(handle));
  // The tail keeps exactly STDERR_TAIL_LIMIT bytes, and they are the newest ones.
  EXPECT_EQ(tail.size(), STDERR_TAIL_LIMIT);
  EXPECT_EQ(tail, bytes.substr(bytes.size() - STDERR_TAIL_LIMIT));
  test::run_to_end(stop_backend_on_exit(handle));
}

TEST_F(Boot, TheServerInheritsOnlyTheThreeStandardStreams) {
  ship_fake_launcher();
  // A descriptor of ours without close-on-exec must still not reach the child.
  const int ours = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(ours, 0);
  auto handle = make_handle(10s);
  ASSERT_TRUE(test::run_to_end(spawn_backend_process(handle)));
  const long pid = held_child_id(handle);
  const fs::path proc = "/proc/" + std::to_string(pid);
  // The loader opens libraries for a moment after the final exec; a leaked
  // descriptor would stay.
  auto descriptors = [&] {
    std::vector<std::string> fds;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(proc / "fd", error)) fds.push_back(entry.path().filename().string());
    std::sort(fds.begin(), fds.end());
    return fds;
  };
  // Asleep in its timer means the loader is done with its files.
  auto asleep = [&] {
    std::ifstream stat(proc / "stat");
    std::string line;
    std::getline(stat, line);
    // The state field follows the last ')' and a space; rfind is needed because the process name
    // in parentheses may itself contain ')'.
    const auto close = line.rfind(')');
    // 'S' is the interruptible sleep state.
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'S';
  };
  const std::vector<std::string> standard{"0", "1", "2"};
  // Waits until the process image is sleep, it is asleep, and only 0, 1 and 2 are open; the check
  // below repeats the descriptor test.
  test::wait_until([&] { return fs::read_symlink(proc / "exe").filename() == "sleep" && asleep() && descriptors() == standard; }, 5s);
  EXPECT_EQ(descriptors(), standard);
  ::close(ours);
  test::run_to_end(stop_backend_on_exit(handle));
}

TEST_F(Boot, AnExitDuringAStartAttemptLeavesNoServerStartedAfterIt) {
  ship_fake_launcher();
  // A runtime of many files keeps the staging busy while the exit comes.
  for (int i = 0; i < 1500; ++i) {
    test::write_file(shipped_ / "jre/lib" / ("part" + std::to_string(i)), std::string(4096, 'x'));
  }
  auto handle = make_handle(10s);
  auto attempt = std::async(std::launch::async, [&] { return test::run_to_end(spawn_backend_process(handle)); });
  const std::string staging = "Staging sidecar from " + shipped_.string() + " to " + staged_.string();
  // Polls every millisecond for the staging line, so the exit comes while the copy is still
  // running.
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  while (log_count(staging) == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(log_count(staging), 1);

  test::run_to_end(stop_backend_on_exit(handle));
  // The process ends here: nothing may be running, and nothing may start later.
  const auto at_exit = log();
  // Lines after this index were written after the exit's stop returned.
  const std::size_t lines_at_exit = at_exit.size();
  // If the staging had already finished, the exit missed the race and the test would prove
  // nothing.
  ASSERT_EQ(std::count(at_exit.begin(), at_exit.end(), "Sidecar staged successfully in LocalAppData"), 0)
      << "the staging ended before the exit";
  EXPECT_TRUE(live_servers().empty());
  const auto started = attempt.get();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "Backend start cancelled: the application is exiting");
  const auto lines = log();
  // Counts spawn successes logged only after the exit had finished.
  EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(lines_at_exit), lines.end(),
                       "Backend process spawn succeeded"), 0)
      << "a server was started after the exit had finished";
  EXPECT_EQ(held_child_id(handle), -1);
}

TEST(ExitStatus, DecimalOrHexadecimalByTheHighestBit) {
  // Values with the highest bit clear print in decimal, as 0x7FFFFFFF does; 0xC0000005 has that
  // bit set and prints in lowercase hexadecimal.
  EXPECT_EQ(exit_status_text(0), "exit code: 0");
  EXPECT_EQ(exit_status_text(3), "exit code: 3");
  EXPECT_EQ(exit_status_text(137), "exit code: 137");
  EXPECT_EQ(exit_status_text(0x7FFFFFFF), "exit code: 2147483647");
  EXPECT_EQ(exit_status_text(0xC0000005), "exit code: 0xc0000005");
}

}  // namespace
}  // namespace kav
