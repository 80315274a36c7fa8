/*
 * Lets tests replace the executable folder: a mutex-guarded override, when set, is answered
 * instead of the system's, and setting none brings the system's answer back.
 */
#include <mutex>

#include "platform/os/environment.hpp"
#include "platform/os/system_executable_dir.hpp"

namespace kav::os {
namespace {
std::mutex override_mutex;
std::optional<std::filesystem::path> executable_dir_override;
}  // namespace

void override_executable_dir(std::optional<std::filesystem::path> dir) {
  std::lock_guard lock(override_mutex);
  executable_dir_override = std::move(dir);
}

std::optional<std::filesystem::path> executable_dir() {
  {
    std::lock_guard lock(override_mutex);
    if (executable_dir_override) return executable_dir_override;
  }
  // The lock is released first, so the system query runs unlocked.
  return system_executable_dir();
}

}  // namespace kav::os
