/*
 * Two depth checks that never recurse: one scans JSON text character by character and counts
 * brackets outside strings, and the other walks a built value with an explicit stack.
 */
#include "platform/webview/json_limits.hpp"

#include <utility>
#include <vector>

namespace kav::wv {

bool json_text_nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, the text [[[ reaches depth 3 here and returns true before the rest is read.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closer at depth zero is skipped, so the count never wraps below zero.
      --depth;
    }
  }
  return false;
}

bool json_value_nested_deeper_than(const nlohmann::json& value, std::size_t limit) {
  // (value, depth of the containers around and including it)
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [node, outer] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    // A top-level array or object has depth 1, and scalars never add to it.
    const std::size_t depth = outer + 1;
    if (depth > limit) return true;
    for (const auto& child : *node) pending.emplace_back(&child, depth);
  }
  return false;
}

}  // namespace kav::wv
