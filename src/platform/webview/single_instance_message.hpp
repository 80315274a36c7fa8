// The message a later copy hands to the running one: its arguments and
// working folder as JSON. The same on every platform; only the channel differs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::wv {

struct HandOverMessage {
  std::vector<std::string> args;
  std::string cwd;
};

// Invalid UTF-8 in an argument is replaced, never refused.
std::string hand_over_message(const std::vector<std::string>& args, const std::string& cwd);

// What a message carries; a malformed message or member gives empty parts.
HandOverMessage parse_hand_over(std::string_view message);

}  // namespace kav::wv
