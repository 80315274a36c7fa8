// The GTK 3 + WebKitGTK application: event loop, windows, tray, exit and
// restart. Everything here runs on the main thread unless stated otherwise.
#pragma once

#include <condition_variable>
#include <functional>
#include <vector>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/webview/builder.hpp"

typedef struct _WebKitWebContext WebKitWebContext;

namespace kav::wv::gtk {

class MainWindow;
class TrayIndicator;

// Counts the exit holds; the exit path waits on it with a bound.
class ExitHolds {
 public:
  ExitHold take();
  // True when every hold was released within `timeout`.
  bool wait_all(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  int count_ = 0;
};

class GtkApp final : public AppRuntime, public AppHandle {
 public:
  // How long the process waits for exit-time work (the server's stop).
  static constexpr std::chrono::seconds EXIT_WAIT_BOUND{5};
  static constexpr int RESTART_EXIT_CODE = 2147483647;

  static Expected<std::unique_ptr<GtkApp>> create(AppSpec spec);
  ~GtkApp() override;

  AppHandle& handle() override { return *this; }
  [[noreturn]] void run(RunEventHandler handler) override;

  Window* window(const std::string& label) override;
  void exit(int code) override;
  void restart() override;
  ExitHold hold_exit() override { return holds_.take(); }
  Status create_tray(TraySpec spec) override;
  const ApplicationContext& context() const override { return spec_.context; }

  // Called by the windows and the bridge.
  void emit(const RunEvent& event);
  void window_destroyed(const std::string& label);
  void route(Invocation call);
  const std::string& bridge_key() const { return bridge_key_; }
  const std::vector<Plugin>& plugins() const { return spec_.plugins; }

  // Runs `fn` once the first window's start page has loaded, or after a
  // bound when it does not load; at once when that already happened.
  void after_start_page_loaded(std::function<void()> fn);
  void start_page_loaded();

  // Main thread: raises ExitRequested and stops the loop.
  void request_exit(std::optional<int> code);

 protected:
  const StateStore& managed_state() const override { return spec_.state; }

 private:
  explicit GtkApp(AppSpec spec);
  Status start();
  Status create_windows();
  [[noreturn]] void finish();

  AppSpec spec_;
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, std::unique_ptr<MainWindow>> windows_;
  std::unique_ptr<TrayIndicator> tray_;
  RunEventHandler handler_;
  ExitHolds holds_;
  std::string bridge_key_;
  std::optional<int> exit_code_;
  bool restart_requested_ = false;
  bool exiting_ = false;
  bool start_page_loaded_ = false;
  std::vector<std::function<void()>> after_load_;
};

}  // namespace kav::wv::gtk
