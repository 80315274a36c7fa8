/*
 * Builds the framework's rejection texts and implements the answer channel and the invocation that
 * wraps it. Resolve and reject both go through answer, whose atomic flag lets only the first call
 * deliver. An over-nested payload is swapped for a rejection before delivery, and the destructor
 * rejects whatever is still unanswered.
 */
#include "platform/webview/invocation.hpp"

#include <fmt/format.h>

#include "platform/webview/json_limits.hpp"

namespace kav::wv {

std::string command_not_found_text(std::string_view command) {
  return fmt::format("command {} not found", command);
}

std::string unanswered_command_text(std::string_view command) {
  return fmt::format("command {} ended without an answer", command);
}

std::string too_deeply_nested_text(std::string_view command) {
  return fmt::format("the answer of command {} is nested more than {} levels deep", command, MAX_JSON_NESTING);
}

std::string invalid_argument_text(std::string_view command, std::string_view key,
                                  std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

AnswerChannel::AnswerChannel(std::string command, Deliver deliver)
    : command_(std::move(command)), deliver_(std::move(deliver)) {}

// After an earlier answer, answer returns false here, so nothing is delivered twice.
AnswerChannel::~AnswerChannel() {
  // A call that nobody answered must still settle, or the page waits forever.
  answer(false, unanswered_command_text(command_));
}

bool AnswerChannel::resolve(nlohmann::json value) { return answer(true, std::move(value)); }
bool AnswerChannel::reject(nlohmann::json error) { return answer(false, std::move(error)); }

bool AnswerChannel::answer(bool ok, nlohmann::json payload) {
  // exchange returns the old value, so of two racing answers exactly one sees false and delivers.
  if (answered_.exchange(true)) return false;
  // Delivering copies and writes the value, recursing once per level.
  if (json_value_nested_deeper_than(payload)) {
    ok = false;
    payload = too_deeply_nested_text(command_);
  }
  if (deliver_) deliver_(ok, std::move(payload));
  return true;
}

// A non-object args value, such as null or an array, becomes an empty object, so string_arg
// reports a missing key rather than a type error on args.
Invocation::Invocation(std::string name, nlohmann::json args, std::string window_label,
                       std::shared_ptr<AnswerChannel> channel)
    : name_(std::move(name)),
      args_(args.is_object() ? std::move(args) : nlohmann::json::object()),
      window_label_(std::move(window_label)),
      channel_(std::move(channel)) {}

void Invocation::resolve(nlohmann::json value) const {
  if (channel_) channel_->resolve(std::move(value));
}

void Invocation::reject(nlohmann::json error) const {
  if (channel_) channel_->reject(std::move(error));
}

// With no channel there is nobody to answer, so the call counts as answered.
bool Invocation::answered() const { return !channel_ || channel_->answered(); }

Expected<std::string> Invocation::string_arg(std::string_view key) const {
  auto it = args_.find(key);
  if (it == args_.end()) {
    return error_text(invalid_argument_text(name_, key, fmt::format("command {} missing required key {}", name_, key)));
  }
  if (!it->is_string()) {
    return error_text(invalid_argument_text(
        name_, key, fmt::format("invalid type: {}, expected a string", it->type_name())));
  }
  return it->get<std::string>();
}

}  // namespace kav::wv
