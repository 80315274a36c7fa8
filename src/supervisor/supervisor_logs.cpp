#include "supervisor/supervisor_logs.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "platform/os/files.hpp"
#include "supervisor/sidecar_paths.hpp"

namespace kav {
namespace {

void create_parent_folder(const std::filesystem::path& path) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
}

long long unix_seconds_now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  return seconds < 0 ? 0 : seconds;
}

}  // namespace

void append_desktop_log(std::string_view message) {
  const auto path = desktop_log_path();
  create_parent_folder(path);
  const std::string line = fmt::format("[{}] {}\n", unix_seconds_now(), message);
  // A log that cannot be opened (its folder blocked, say) must not swallow
  // the line, least of all the one that says why.
  if (!os::append_bytes(path, line.data(), line.size())) std::fwrite(line.data(), 1, line.size(), stderr);
}

void append_to_file(const std::filesystem::path& path, const void* data, std::size_t size) {
  create_parent_folder(path);
  os::append_bytes(path, data, size);
}

}  // namespace kav
