/*
 * Builds a plug-in from fixed tables: a command found among the answers resolves with its stored
 * JSON, one in the rejected list is rejected with the shared text, and anything else returns false
 * as unhandled.
 */
#include "platform/webview/plugins/unsupported_plugin.hpp"

#include <algorithm>

namespace kav::wv::plugins {

Plugin unsupported_plugin(std::string name, std::vector<FixedAnswer> answers,
                          std::vector<std::string_view> rejected, std::string reject_text) {
  Plugin plugin;
  plugin.name = std::move(name);
  plugin.handle_command = [answers = std::move(answers), rejected = std::move(rejected),
                           reject_text = std::move(reject_text)](
                              AppHandle&, const std::string& command, Invocation& call) {
    // Answers are searched first, so a command in both lists gets its answer.
    for (const FixedAnswer& fixed : answers) {
      if (fixed.command == command) {
        call.resolve(fixed.answer);
        return true;
      }
    }
    if (std::find(rejected.begin(), rejected.end(), command) == rejected.end()) return false;
    call.reject(reject_text);
    return true;
  };
  return plugin;
}

}  // namespace kav::wv::plugins
