// The desktop log (the supervisor's own lines) and the byte appender that the
// output-capture tasks use for the server log. Neither ever fails: a desktop
// log line whose file cannot be opened goes to standard error instead; a
// server-log chunk that cannot be written is lost.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace kav {

// Appends "[<unix seconds>] <message>\n" to (data folder)/logs/desktop-backend.log.
void append_desktop_log(std::string_view message);

void append_to_file(const std::filesystem::path& path, const void* data, std::size_t size);

}  // namespace kav
