// Appending to files shared with other writers: each call opens in append mode,
// writes and closes, so every write lands at the file's current end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace kav::os {

// Writes all bytes, retrying interrupted writes and stopping at any other
// error or a write that accepts nothing. False when the file could not be
// opened. A write error is not reported.
bool append_bytes(const std::filesystem::path& path, const void* data, std::size_t size);

}  // namespace kav::os
