/*
 * Parses a version text by cutting off the build part after the first '+', then the pre-release
 * part after the first '-' of what remains, checking each as dot-separated identifiers, and
 * finally reading exactly three dot-separated numbers from the core. Every failure gives the same
 * error text quoting the whole input.
 */
#include "context/semantic_version.hpp"

#include <charconv>

#include <fmt/format.h>

namespace kav {
namespace {

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-].
bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    auto dot = text.find('.', start);
    auto part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!is_identifier_char(c)) return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool parse_number(std::string_view part, std::uint64_t& out) {
  // Rejects a leading zero ("01") but accepts a lone "0"; from_chars also fails on a value past 64
  // bits or a stray sign.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && end == part.data() + part.size();
}

}  // namespace

Expected<SemanticVersion> parse_semantic_version(std::string_view text) {
  auto fail = [&] { return error_text(fmt::format("invalid semantic version \"{}\"", text)); };
  SemanticVersion version;
  std::string_view core = text;
  // The build part is cut first so a dash inside it stays there: "1.0.0+a-b" gives build "a-b" and
  // no pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    version.build = std::string(core.substr(plus + 1));
    if (!valid_identifiers(version.build)) return fail();
    core = core.substr(0, plus);
  }
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(core.substr(dash + 1));
    if (!valid_identifiers(version.pre_release)) return fail();
    core = core.substr(0, dash);
  }
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  for (int i = 0; i < 3; ++i) {
    auto dot = core.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return fail();
    if (!parse_number(core.substr(0, dot), *parts[i])) return fail();
    core = i < 2 ? core.substr(dot + 1) : std::string_view{};
  }
  return version;
}

}  // namespace kav
