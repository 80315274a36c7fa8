// A plug-in for a feature this program does not offer: queries get fixed
// answers so a page that checks first never tries, and every action is
// rejected with one plain text. Other commands are unknown to it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/webview/plugin.hpp"

namespace kav::wv::plugins {

struct FixedAnswer {
  std::string_view command;
  nlohmann::json answer;
};

Plugin unsupported_plugin(std::string name, std::vector<FixedAnswer> answers,
                          std::vector<std::string_view> rejected, std::string reject_text);

}  // namespace kav::wv::plugins
