/*
 * Turns a raw request target into an asset key in two calls that must run in order:
 * decode_request_path cuts the query and fragment, trims one trailing slash and decodes, then
 * asset_key_from_decoded rebuilds the path from its components.
 */
#include "context/asset_path.hpp"

#include <optional>

#include "runtime/utf8.hpp"

namespace kav {
namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Malformed escapes ("%zz", a "%" at the end) are kept as they are.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Decoding needs two characters after the '%'. When they are missing or are not both hex
    // digits, the '%' is copied and the characters after it are handled on later iterations. For
    // example, "%41" becomes 4*16+1 = 65, which is 'A'.
    if (text[i] == '%' && i + 2 < text.size()) {
      auto high = hex_value(text[i + 1]);
      auto low = hex_value(text[i + 2]);
      if (high && low) {
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string decode_request_path(std::string_view request_path) {
  std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  return decode_utf8_lossy(percent_decode(path));
}

std::string asset_key_from_decoded(std::string_view decoded_path) {
  if (decoded_path.empty()) return "/index.html";
  if (decoded_path.starts_with('/')) decoded_path.remove_prefix(1);
  std::string key;
  std::size_t start = 0;
  while (start <= decoded_path.size()) {
    auto end = decoded_path.find('/', start);
    std::string_view part = decoded_path.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Empty parts from doubled slashes and "." parts are dropped, so "/a//./b" becomes "/a/b".
    if (!part.empty() && part != ".") (key += '/') += part;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // If the path has only separators or "." parts, key stays empty and the result is "/". For
  // example, a request of "//" becomes "/" after decode_request_path trims one slash, and that
  // gives "/".
  return key.empty() ? "/" : key;
}

}  // namespace kav
