// Content types of served assets: recognisable binary formats by their
// leading bytes, everything else (and all text) by the file extension.
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "context/asset_handler.hpp"

namespace kav {
namespace {

struct Magic {
  std::string_view prefix;
  std::string_view mime;
};

// by_content checks these entries in order, and the first prefix the body starts with decides the
// type. Entries built with an explicit length contain NUL bytes, which a plain literal would cut
// short at the first NUL.
constexpr std::array<Magic, 12> MAGIC_NUMBERS{{
    {"\x89PNG\r\n\x1a\n", "image/png"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
    {std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
    {"wOFF", "font/woff"},
    {"wOF2", "font/woff2"},
    {std::string_view("\x00\x01\x00\x00\x00", 5), "font/ttf"},
    {"OTTO", "font/otf"},
    {"%PDF-", "application/pdf"},
    {std::string_view("\x00" "asm", 4), "application/wasm"},
    {"\x1f\x8b", "application/gzip"},
}};

// Entries are matched as case-sensitive suffixes of the key, in table order, so a key ending in
// ".HTML" matches nothing and falls back to application/octet-stream.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> EXTENSIONS{{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".svg", "image/svg+xml"},
    {".txt", "text/plain"},
    {".xml", "application/xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/vnd.microsoft.icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".wasm", "application/wasm"},
}};

// Returns the MIME type of the first suffix the key ends with. A key with no listed suffix, such
// as "/", gets application/octet-stream.
std::string_view by_extension(std::string_view key) {
  for (const auto& [extension, mime] : EXTENSIONS) {
    if (key.size() >= extension.size() &&
        key.substr(key.size() - extension.size()) == extension) {
      return mime;
    }
  }
  return "application/octet-stream";
}

std::string_view by_content(const std::vector<std::uint8_t>& body) {
  std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
  // WebP is checked on its own because the four bytes between the two tags are not compared, so no
  // single fixed prefix in the table could match it. Bodies shorter than 12 bytes skip this check.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  for (const Magic& magic : MAGIC_NUMBERS) {
    if (bytes.starts_with(magic.prefix)) return magic.mime;
  }
  // An empty view means no prefix matched, and asset_content_type then falls back to the
  // extension.
  return {};
}

}  // namespace

std::string asset_content_type(std::string_view key, const std::vector<std::uint8_t>& body) {
  // SVG is text that would read as XML or plain text; its extension decides.
  if (key.ends_with(".svg")) return "image/svg+xml";
  std::string_view sniffed = by_content(body);
  // A sniffed type wins over the extension. For example, a ".txt" key whose body starts with the
  // image/png entry's prefix is served as image/png.
  return std::string(sniffed.empty() ? by_extension(key) : sniffed);
}

}  // namespace kav
