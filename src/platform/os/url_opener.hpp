// Opening an outside address with the system's handler for URLs. The address
// is handed over as one argument, never through a command interpreter, and
// only addresses of the schemes that a page may open are accepted.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/expected.hpp"

namespace kav::os {

// The schemes that the page may hand to the system: web pages, mail and phone.
inline constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http", "https", "mailto",
                                                                      "tel"};

// Why `url` must not be opened, or nothing when it may be. Portable.
inline std::optional<std::string> url_refusal(std::string_view url) {
  if (url.empty()) return "the URL is empty";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return "the URL contains control characters";
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "the URL has no scheme";
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return "the URL has no scheme";
    scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  for (std::string_view allowed : kOpenableSchemes) {
    if (scheme == allowed) return std::nullopt;
  }
  return "the scheme \"" + scheme + "\" is not allowed (only http, https, mailto and tel)";
}

// Hands `url` to the system's URL handler (xdg-open, found on PATH, here;
// ShellExecuteW on Windows) and waits until the opener exits. Blocks the
// calling thread. The error says why the URL was refused, or what the opener
// reported (not found, could not start, non-zero exit status).
Status open_url(std::string_view url);

}  // namespace kav::os
