// One command call from the page: its name, arguments, calling window and the
// answer channel back to the page's pending promise.
//
// The channel answers exactly once: the first resolve/reject wins, later ones
// are ignored. An answer nested deeper than MAX_JSON_NESTING is replaced by a
// rejection saying so. When the last holder drops an unanswered channel it rejects
// with "command <name> ended without an answer". Thread-safe: tasks may answer
// from worker threads; the layer delivers the reply on the main loop.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/expected.hpp"

namespace kav::wv {

class AnswerChannel {
 public:
  // Called once, from whichever thread answers; `ok` false means rejection.
  using Deliver = std::function<void(bool ok, nlohmann::json payload)>;

  AnswerChannel(std::string command, Deliver deliver);
  ~AnswerChannel();
  AnswerChannel(const AnswerChannel&) = delete;
  AnswerChannel& operator=(const AnswerChannel&) = delete;

  // False when the channel had answered already.
  bool resolve(nlohmann::json value);
  bool reject(nlohmann::json error);
  bool answered() const { return answered_.load(); }

 private:
  bool answer(bool ok, nlohmann::json payload);

  std::string command_;
  Deliver deliver_;
  std::atomic<bool> answered_{false};
};

class Invocation {
 public:
  Invocation(std::string name, nlohmann::json args, std::string window_label,
             std::shared_ptr<AnswerChannel> channel);
  Invocation(Invocation&&) noexcept = default;
  Invocation& operator=(Invocation&&) noexcept = default;
  Invocation(const Invocation&) = delete;
  Invocation& operator=(const Invocation&) = delete;

  const std::string& name() const { return name_; }
  const nlohmann::json& args() const { return args_; }  // always an object
  const std::string& window_label() const { return window_label_; }

  void resolve(nlohmann::json value) const;
  // The error travels to the page as a JSON value (a string for error texts).
  void reject(nlohmann::json error) const;
  bool answered() const;

  // The argument `key` as text, or the framework's argument error naming the
  // command and the key (missing member, or not a JSON string).
  Expected<std::string> string_arg(std::string_view key) const;

  const std::shared_ptr<AnswerChannel>& channel() const { return channel_; }

 private:
  std::string name_;
  nlohmann::json args_;
  std::string window_label_;
  std::shared_ptr<AnswerChannel> channel_;
};

// The framework's rejection texts.
std::string command_not_found_text(std::string_view command);
std::string unanswered_command_text(std::string_view command);
std::string too_deeply_nested_text(std::string_view command);
std::string invalid_argument_text(std::string_view command, std::string_view key,
                                  std::string_view reason);

}  // namespace kav::wv
