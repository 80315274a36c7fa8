// Prints, under Windows (Wine here), with the production probe timings and the
// fake server as the shipped java.exe:
//  - spawn to ready: from the child's start to the boot state "ready", the
//    server answering healthy at once; the boot pauses BOOT_RETRY_DELAY after
//    a spawn before it probes, so the part after that pause is printed too;
//  - boot to ready: the whole boot, the first (empty) probe window included;
//  - stop to gone: from the exit's stop to the process being gone.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "../../tests/windows/supervisor/windows_test_support.hpp"
#include "../supervisor/boot_timing.hpp"
#include "platform/os/environment.hpp"
#include "supervisor/boot_loop.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::Clock;
using bench::held_child_id;
using bench::ms;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Round {
  double spawn_to_ready = 0;
  double boot_to_ready = 0;
  double stop_to_gone = 0;
};

Round one_round() {
  test::WideTempDir temp;
  test::WideEnv env;
  const fs::path exe_dir = temp.path() / "app";
  const fs::path shipped = exe_dir / "resources" / "sidecar";
  fs::create_directories(shipped / "jre" / "bin");
  std::ofstream(shipped / "backend.jar") << "not really a jar";
  fs::copy_file(KAV_FAKE_SERVER, shipped / "jre" / "bin" / "java.exe");
  env.set(L"LOCALAPPDATA", (temp.path() / "local").wstring());
  os::override_executable_dir(exe_dir);

  BootSettings settings;  // production timings
  settings.port = test::free_port();
  auto handle = make_backend_handle(settings);

  Round round;
  std::atomic<bool> done{false};
  Clock::time_point spawned{};
  std::thread watcher([&] {
    while (!done && held_child_id(handle) < 0) std::this_thread::sleep_for(1ms);
    spawned = Clock::now();
  });
  const auto start = Clock::now();
  const bool ready = static_cast<bool>(test::run_to_end(run_backend_boot(handle)));
  const auto end = Clock::now();
  done = true;
  watcher.join();
  if (!ready) std::fprintf(stderr, "boot failed\n");
  round.spawn_to_ready = ms(end - spawned);
  round.boot_to_ready = ms(end - start);

  const DWORD pid = static_cast<DWORD>(held_child_id(handle));
  const auto stop = Clock::now();
  test::run_to_end(stop_backend_on_exit(handle));
  while (test::process_alive(pid)) std::this_thread::sleep_for(1ms);
  round.stop_to_gone = ms(Clock::now() - stop);
  os::override_executable_dir(std::nullopt);
  return round;
}

}  // namespace
}  // namespace kav

int main() {
  constexpr int kRounds = 5;
  std::vector<double> spawn_to_ready, boot_to_ready, stop_to_gone;
  for (int i = 0; i < kRounds; ++i) {
    const auto round = kav::one_round();
    spawn_to_ready.push_back(round.spawn_to_ready);
    boot_to_ready.push_back(round.boot_to_ready);
    stop_to_gone.push_back(round.stop_to_gone);
  }
  std::printf("windows spawn -> healthy -> ready: median %.0f ms over %d rounds\n", kav::median(spawn_to_ready),
              kRounds);
  std::printf("  of which after the %lld ms pause: %.0f ms\n",
              static_cast<long long>(std::chrono::milliseconds(kav::BOOT_RETRY_DELAY).count()),
              kav::median(spawn_to_ready) - std::chrono::milliseconds(kav::BOOT_RETRY_DELAY).count());
  std::printf("windows boot -> ready (first probe window included): median %.0f ms\n",
              kav::median(boot_to_ready));
  std::printf("windows stop -> process gone: median %.0f ms\n", kav::median(stop_to_gone));
}
