// Prints figures with the production probe timings and the Java stand-in:
//  - from the moment the stand-in first answers healthy to the boot state
//    "ready" (goal: at most 600 ms). The boot probes for 2 s, starts the
//    server, then pauses 5 s before it probes again; so two cases are timed:
//    the server turning healthy inside a probe window (what the probing
//    itself costs), and turning healthy during the pause (the pause dominates);
//  - from the exit request to the server process being gone (goal: at most
//    200 ms).
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "boot_timing.hpp"
#include "platform/os/environment.hpp"
#include "supervisor/boot_loop.hpp"
#include "supervisor/control_commands.hpp"
#include "supervisor/http_client.hpp"
#include "test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::Clock;
using bench::ms;

void print_figures(const char* what, std::vector<double> values, double goal) {
  std::sort(values.begin(), values.end());
  std::printf("%-44s runs=%zu min=%.1f ms median=%.1f ms max=%.1f ms (goal <= %.0f ms)\n", what, values.size(),
              values.front(), values[values.size() / 2], values.back(), goal);
}

struct Run {
  double healthy_to_ready_ms = 0;
  double exit_to_gone_ms = 0;
};

std::optional<Run> one_run(const fs::path& sidecar, const char* healthy_after_ms) {
  test::TempDir temp;
  test::ScopedEnv env;
  env.unset("XDG_DATA_HOME");
  env.set("HOME", (temp.path() / "home").string());
  env.set("LOCALAPPDATA", (temp.path() / "local").string());
  env.set("STANDIN_HEALTHY_AFTER_MS", healthy_after_ms);
  const fs::path exe = temp.path() / "app";
  fs::create_directories(exe / "resources");
  fs::create_directory_symlink(sidecar, exe / "resources" / "sidecar");
  os::override_executable_dir(exe);

  const test::ReservedPort port;
  BootSettings settings;  // production timings, own port
  settings.port = port.port();
  auto handle = make_backend_handle(settings);
  runtime::spawn_detached(auto_start_backend(handle));

  // An outside observer finds the first healthy answer as closely as it can.
  const std::string url = backend_health_url(settings.port);
  std::atomic<bool> stop{false};
  std::atomic<Clock::rep> first_healthy{0};
  std::thread prober([&] {
    while (!stop && first_healthy == 0) {
      auto answer = test::run_to_end(http_get(url, HttpGetOptions{100ms, false}));
      if (answer && answer->status == 200) first_healthy = Clock::now().time_since_epoch().count();
      std::this_thread::sleep_for(1ms);
    }
  });
  std::optional<Clock::time_point> ready_at;
  const auto give_up = Clock::now() + 60s;
  while (Clock::now() < give_up) {
    if (test::run_to_end(read_boot_status(handle)).state == BootState::Ready) {
      ready_at = Clock::now();
      break;
    }
    std::this_thread::sleep_for(1ms);
  }
  stop = true;
  prober.join();
  os::override_executable_dir(std::nullopt);
  if (!ready_at || first_healthy == 0) {
    std::fprintf(stderr, "run failed: the boot did not turn ready\n");
    test::run_to_end(stop_backend_on_exit(handle));
    return std::nullopt;
  }
  Run run;
  run.healthy_to_ready_ms = ms(*ready_at - Clock::time_point(Clock::duration(first_healthy.load())));

  const long pid = bench::held_child_id(handle);
  const auto exit_requested = Clock::now();
  auto done = launch_stop_backend_on_exit(handle);
  done.wait();
  while (pid > 0 && test::process_alive(pid)) std::this_thread::sleep_for(100us);
  run.exit_to_gone_ms = ms(Clock::now() - exit_requested);
  return run;
}

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  const std::filesystem::path sidecar = argc > 1 ? argv[1] : KAV_STANDIN_SIDECAR_DIR;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (!std::filesystem::exists(sidecar / "backend.jar")) {
    std::fprintf(stderr, "no stand-in at %s (build target standin_sidecar)\n", sidecar.c_str());
    return 1;
  }
  // Started about 2 s into the boot, the stand-in then answers healthy about
  // 8 s in (inside the second probe window) or about 3.5 s in (in the pause).
  std::vector<double> in_window, in_pause, gone;
  for (int i = 0; i < runs; ++i) {
    if (auto run = kav::one_run(sidecar, "5500")) {
      in_window.push_back(run->healthy_to_ready_ms);
      gone.push_back(run->exit_to_gone_ms);
    }
  }
  for (int i = 0; i < std::max(1, runs / 2); ++i) {
    if (auto run = kav::one_run(sidecar, "1200")) {
      in_pause.push_back(run->healthy_to_ready_ms);
      gone.push_back(run->exit_to_gone_ms);
    }
  }
  if (in_window.empty() || in_pause.empty()) return 1;
  kav::print_figures("healthy in a probe window -> \"ready\"", in_window, 600);
  kav::print_figures("healthy during the 5 s retry pause -> \"ready\"", in_pause, 600);
  kav::print_figures("exit request -> server process gone", gone, 200);
  return 0;
}
