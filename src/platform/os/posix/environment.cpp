/*
 * POSIX answers to environment questions: env_var yields a variable only when it is set and valid
 * UTF-8, local_app_data_dir picks a data folder from variables and the given home, and
 * system_executable_dir reads /proc/self/exe.
 */
#include "platform/os/environment.hpp"
#include "platform/os/system_executable_dir.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "runtime/utf8.hpp"

namespace kav::os {

std::optional<std::string> env_var(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

std::optional<std::filesystem::path> system_executable_dir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

std::optional<std::filesystem::path> local_app_data_dir(const std::string& home) {
  if (auto value = env_var("LOCALAPPDATA")) return std::filesystem::path(*value);
  // XDG_DATA_HOME counts only when absolute; a relative value falls through to home, so home "/h"
  // gives /h/.local/share.
  if (auto xdg = env_var("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg);
  }
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share";
  return std::nullopt;
}

const std::vector<std::string>& java_launcher_names() {
  static const std::vector<std::string> names{"java"};
  return names;
}

}  // namespace kav::os
