// A program that starts one child the way the supervisor does, from a thread
// that ends at once, prints the child's id and then waits to be killed.
// Both the Linux and the Windows suites run it.
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/os/child_process.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::optional<kav::os::ChildProcess> child;
  std::thread starter([&] {
    auto spawned = kav::os::ChildProcess::spawn({argv[1], {argv + 2, argv + argc}, {}});
    if (spawned) child.emplace(std::move(spawned).value());
  });
  starter.join();
  if (!child) return 3;
  std::printf("%ld\n", child->id());
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
