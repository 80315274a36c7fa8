// Paths to and from UTF-8 text. The program keeps text in UTF-8; a path's own
// encoding (UTF-16 on Windows) is converted exactly, never through the
// system's narrow code page, so folders with non-ASCII names survive.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kav::os {

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string path_to_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace kav::os
