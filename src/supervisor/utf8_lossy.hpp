#pragma once

#include <string>
#include <string_view>

namespace kav {

// The bytes as UTF-8, each maximal invalid subsequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace kav
