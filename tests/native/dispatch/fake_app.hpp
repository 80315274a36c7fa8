// Test doubles for what the layer hands to handlers: an application handle
// with scripted windows, and invocations whose answers are recorded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/application_context.hpp"
#include "platform/webview/app_handle.hpp"
#include "platform/webview/invocation.hpp"

namespace kav::test {

// A window as the window system sees it: shown, shown but minimised, hidden.
class FakeWindow : public wv::Window {
 public:
  // minimised counts as visible for is_visible but blocks set_focus.
  enum class Shown { shown, minimised, hidden };

  FakeWindow(std::string label, Shown shown) : label_(std::move(label)), shown_(shown) {}

  const std::string& label() const override { return label_; }
  // The request is logged before the failure check, so tests see the attempt even when
  // visibility_fails makes it return an error.
  Expected<bool> is_visible() const override {
    requests_.push_back("is_visible");
    if (visibility_fails) return error_text("visibility unknown");
    return shown_ != Shown::hidden;
  }
  // Only a hidden window becomes shown; a minimised one stays minimised. The state changes even
  // when requests_fail reports a refusal.
  Status show() override {
    requests_.push_back("show");
    if (shown_ == Shown::hidden) shown_ = Shown::shown;
    return requests_fail ? Status(error_text("refused")) : ok();
  }
  Status hide() override {
    requests_.push_back("hide");
    shown_ = Shown::hidden;
    return requests_fail ? Status(error_text("refused")) : ok();
  }
  // With requests_fail set, focus still changes, yet the call reports a refusal.
  Status set_focus() override {
    requests_.push_back("set_focus");
    // Focus reaches only a shown window that is not minimised.
    if (shown_ == Shown::shown) focused_ = true;
    return requests_fail ? Status(error_text("refused")) : ok();
  }
  // Never fails; the title is folded into the logged request text so tests can check it.
  Status set_title(const std::string& title) override {
    requests_.push_back("set_title " + title);
    return ok();
  }

  Shown shown() const { return shown_; }
  bool focused() const { return focused_; }
  const std::vector<std::string>& requests() const { return requests_; }

  bool visibility_fails = false;
  bool requests_fail = false;

 private:
  std::string label_;
  Shown shown_;
  bool focused_ = false;
  // mutable so the const is_visible can still log its request.
  mutable std::vector<std::string> requests_;
};

class FakeApp : public wv::AppHandle {
 public:
  // The context is built from an empty asset table.
  FakeApp() : context_(build_generated_context(WebAssetTable{})) {}

  // An unknown label yields nullptr rather than creating a window.
  wv::Window* window(const std::string& label) override {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  // exit and restart only record; the mutex is there because handlers may call them from worker
  // threads while the test reads the results.
  void exit(int code) override {
    std::lock_guard lock(mutex_);
    exit_codes_.push_back(code);
  }
  void restart() override {
    std::lock_guard lock(mutex_);
    ++restarts_;
  }
  // The hold wraps a throwaway shared int.
  wv::ExitHold hold_exit() override { return wv::ExitHold(std::make_shared<int>(0)); }
  // When tray_failure is set, the spec is not stored, so tray() stays empty.
  Status create_tray(wv::TraySpec spec) override {
    if (tray_failure) return error_text(*tray_failure);
    tray_ = std::move(spec);
    return ok();
  }
  const ApplicationContext& context() const override { return context_; }

  // Replaces any window already under that label; the returned reference lasts until it is
  // replaced or the app is destroyed.
  FakeWindow& add_window(const std::string& label, FakeWindow::Shown shown) {
    auto& slot = windows_[label];
    slot = std::make_unique<FakeWindow>(label, shown);
    return *slot;
  }
  // Values put here are what managed_state hands to handlers; without a call, state lookups find
  // nothing.
  template <typename T>
  void manage(T value) {
    state_.put(std::move(value));
  }

  std::vector<int> exit_codes() const {
    std::lock_guard lock(mutex_);
    return exit_codes_;
  }
  int restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
  }
  const std::optional<wv::TraySpec>& tray() const { return tray_; }

  std::optional<std::string> tray_failure;

 protected:
  const wv::StateStore& managed_state() const override { return state_; }

 private:
  ApplicationContext context_;
  std::map<std::string, std::unique_ptr<FakeWindow>> windows_;
  wv::StateStore state_;
  std::optional<wv::TraySpec> tray_;
  mutable std::mutex mutex_;
  std::vector<int> exit_codes_;
  int restarts_ = 0;
};

// Every answer that reached the page for one call, from any thread.
class AnswerLog {
 public:
  struct Answer {
    bool ok = false;
    nlohmann::json payload;
  };

  // The callback captures this, so the log must outlive every channel built from it. Every answer
  // is appended, which lets count() expose a call answered twice.
  wv::AnswerChannel::Deliver deliver() {
    return [this](bool ok, nlohmann::json payload) {
      std::lock_guard lock(mutex_);
      answers_.push_back({ok, std::move(payload)});
      changed_.notify_all();
    };
  }

  // Waits (bounded) for the first answer.
  std::optional<Answer> wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    // Returns nullopt on timeout; otherwise a copy of only the first answer, leaving the rest in
    // place.
    if (!changed_.wait_for(lock, limit, [this] { return !answers_.empty(); })) return std::nullopt;
    return answers_.front();
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return answers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Answer> answers_;
};

// A call whose answers go to `log`, which must outlive it.
inline wv::Invocation make_call(const std::string& name, nlohmann::json args, AnswerLog& log,
                                const std::string& window = "main") {
  return wv::Invocation(name, std::move(args), window,
                        std::make_shared<wv::AnswerChannel>(name, log.deliver()));
}

}  // namespace kav::test
