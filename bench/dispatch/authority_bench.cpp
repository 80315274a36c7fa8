// Prints what one command-authority decision costs, for the names the page
// really sends and for refused ones.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "context/permissions/command_authority.hpp"
#include "context/permissions/permission_resolution.hpp"

int main() {
  using namespace kav::permissions;
  // The permission set must build before anything is timed; a failure prints its message and exits
  // with 1.
  auto built = build_permission_set();
  if (!built) {
    std::fprintf(stderr, "%s\n", built.error().c_str());
    return 1;
  }
  const ResolvedPermissions& resolved = built->resolved;
  const std::vector<std::string> names = {
      "get_api_base", "check_health", "plugin:shell|open", "plugin:dialog|open",
      "plugin:updater|check", "plugin:dialog|message", "plugin:window|close", "plugin:nosuch|x"};
  const Caller main_window{"main", "main", true, {}};
  constexpr int kRounds = 200000;
  for (const std::string& name : names) {
    std::size_t routed = 0;
    const auto start = std::chrono::steady_clock::now();
    // Each name is decided 200000 times for the same caller; the route values are summed and
    // printed so that every result is used.
    for (int i = 0; i < kRounds; ++i) {
      routed += static_cast<std::size_t>(decide_command(resolved, name, main_window).route);
    }
    // Total nanoseconds divided by the round count gives the mean cost of one decision.
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
    std::printf("%-24s %8.1f ns per decision (route sum %zu)\n", name.c_str(), ns, routed);
  }
  const auto start = std::chrono::steady_clock::now();
  constexpr int kBuilds = 200;
  // Times 200 complete rebuilds of the permission set, and any failed build exits with 1; the
  // manifest and key counts in the printed line are fixed text, not measured.
  for (int i = 0; i < kBuilds; ++i) {
    auto again = build_permission_set();
    if (!again) return 1;
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kBuilds;
  std::printf("%-24s %8.1f us per build (17 manifests, 121 keys)\n", "build_permission_set", us);
  return 0;
}
