// Appending to files shared with other writers: each call opens in append mode,
// writes and closes, so every write lands at the file's current end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "runtime/expected.hpp"

namespace kav::os {

// Writes all bytes, retrying interrupted writes and stopping at any other
// error or a write that accepts nothing. False when the file could not be
// opened. A write error is not reported.
bool append_bytes(const std::filesystem::path& path, const void* data, std::size_t size);

// Copies the file `from` to `to` with the source's permissions, replacing an
// existing target only once the whole copy is written. On failure the error
// is the system's own text for the first failing call ("No space left on
// device" for a full disk, not a generic I/O error), the partial copy is
// removed and an existing target is left as it was.
// Every platform: copy into a new file beside the target, then move it over
// the target (Windows: CopyFileW/CopyFileExW to a temporary name and
// MoveFileExW with MOVEFILE_REPLACE_EXISTING; FormatMessageW's text).
Status copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kav::os
