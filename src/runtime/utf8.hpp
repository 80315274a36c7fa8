// UTF-8 as the Unicode standard defines it well formed: no overlong forms, no
// surrogates, nothing above U+10FFFF. One reading of it for every place that
// takes bytes from outside (request paths, the server's error output, the
// environment).
#pragma once

#include <string>
#include <string_view>

namespace kav {

// Whether the bytes are well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8, each maximal ill-formed subpart replaced by one U+FFFD
// (the Unicode standard's recommended practice, as browsers decode).
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace kav
