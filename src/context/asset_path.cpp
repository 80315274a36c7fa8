#include "context/asset_path.hpp"

#include <cstdint>
#include <optional>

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

// Length of the well-formed sequence at `pos`, or the length of its maximal
// valid prefix (at least 1) negated.
int utf8_sequence(std::string_view s, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t lead = byte(pos);
  if (lead < 0x80) return 1;
  int length;
  std::uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (pos + i >= s.size()) return -i;
    std::uint8_t b = byte(pos + i);
    std::uint8_t lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (b < lo || b > hi) return -i;
  }
  return length;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    int n = utf8_sequence(bytes, pos);
    if (n > 0) {
      out.append(bytes.substr(pos, static_cast<std::size_t>(n)));
      pos += static_cast<std::size_t>(n);
    } else {
      out += "\xEF\xBF\xBD";
      pos += static_cast<std::size_t>(-n);
    }
  }
  return out;
}

std::string decode_request_path(std::string_view request_path) {
  std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  return utf8_lossy(percent_decode(path));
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
    if (!part.empty() && part != ".") (key += '/') += part;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

}  // namespace kav
