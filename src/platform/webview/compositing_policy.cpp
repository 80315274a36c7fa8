/*
 * Lower-cases both inputs and decides: an explicit override first, then a substring match of the
 * renderer name against known software rasterisers.
 */
#include "platform/webview/compositing_policy.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace kav::wv {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Passing unsigned char keeps tolower defined for bytes above 127.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Mesa's rasterisers, Google's and Microsoft's CPU renderers, Apple's fall-back.
constexpr std::array SOFTWARE_RENDERERS{"llvmpipe", "softpipe", "swrast",     "software rasterizer",
                                        "swiftshader", "basic render driver", "software renderer"};

}  // namespace

bool is_software_renderer(std::string_view renderer) {
  const std::string name = lower(renderer);
  // Matching is by substring, so "llvmpipe (LLVM 15.0.7, 256 bits)" is lowered and matches
  // "llvmpipe".
  return std::ranges::any_of(SOFTWARE_RENDERERS, [&](std::string_view known) { return name.find(known) != std::string::npos; });
}

Compositing choose_compositing(std::optional<std::string_view> override_value,
                               std::optional<std::string_view> gl_renderer) {
  if (override_value) {
    // Case-insensitive, so "Always" counts; other values such as "yes" fall through to the
    // renderer check.
    const std::string value = lower(*override_value);
    if (value == "always") return Compositing::layers;
    if (value == "never") return Compositing::direct;
  }
  // No renderer, or an empty name, chooses direct painting, the same as a software renderer.
  if (!gl_renderer || gl_renderer->empty() || is_software_renderer(*gl_renderer)) return Compositing::direct;
  return Compositing::layers;
}

}  // namespace kav::wv
