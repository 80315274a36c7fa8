/*
 * Encodes a hand-over as a JSON object with "args" and "cwd" and reads it back, skipping members
 * of the wrong type.
 */
#include "platform/webview/single_instance_message.hpp"

#include <nlohmann/json.hpp>

namespace kav::wv {

std::string hand_over_message(const std::vector<std::string>& args, const std::string& cwd) {
  // Compact output; invalid UTF-8 becomes the replacement character instead of throwing.
  return nlohmann::json{{"args", args}, {"cwd", cwd}}.dump(-1, ' ', false,
                                                          nlohmann::json::error_handler_t::replace);
}

HandOverMessage parse_hand_over(std::string_view message) {
  HandOverMessage out;
  // Parses without exceptions: bad JSON gives a discarded value, not an object, so out stays
  // empty.
  auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (!parsed.is_object()) return out;
  if (auto args = parsed.find("args"); args != parsed.end() && args->is_array()) {
    for (const auto& arg : *args) {
      if (arg.is_string()) out.args.push_back(arg.get<std::string>());
    }
  }
  if (auto cwd = parsed.find("cwd"); cwd != parsed.end() && cwd->is_string()) out.cwd = cwd->get<std::string>();
  return out;
}

}  // namespace kav::wv
