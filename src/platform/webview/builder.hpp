// Builds the application: managed state, plug-ins (in registration order; a
// name registered again replaces the earlier plug-in), the setup hook and the
// command handler, then the platform's windows and web views from the
// application context.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/application_context.hpp"
#include "platform/webview/app_handle.hpp"
#include "platform/webview/command_router.hpp"
#include "platform/webview/plugin.hpp"
#include "platform/webview/run_event.hpp"
#include "runtime/expected.hpp"

namespace kav::wv {

using SetupHook = std::function<Status(AppHandle&)>;
using RunEventHandler = std::function<void(AppHandle&, const RunEvent&)>;

// The platform's application (GTK here): owns the loop, windows and tray.
class AppRuntime {
 public:
  virtual ~AppRuntime() = default;
  virtual AppHandle& handle() = 0;
  // Runs the event loop on the calling (main) thread; ends the process.
  [[noreturn]] virtual void run(RunEventHandler handler) = 0;
};

class App {
 public:
  explicit App(std::unique_ptr<AppRuntime> runtime) : runtime_(std::move(runtime)) {}
  AppHandle& handle() { return runtime_->handle(); }
  // Never returns: the process ends with the exit code when the loop stops.
  [[noreturn]] void run(RunEventHandler handler) {
    runtime_->run(std::move(handler));
    std::abort();  // not reached: the runtime ends the process
  }

 private:
  std::unique_ptr<AppRuntime> runtime_;
};

// Everything the builder collected, handed to the platform.
struct AppSpec {
  ApplicationContext context;
  StateStore state;
  std::vector<Plugin> plugins;
  SetupHook setup;
  InvokeHandler invoke_handler;
};

class Builder {
 public:
  template <typename T>
  Builder& manage(T value) {
    spec_state_.put(std::move(value));
    return *this;
  }
  Builder& plugin(Plugin plugin);
  Builder& setup(SetupHook hook);
  Builder& invoke_handler(InvokeHandler handler);

  // Starts the platform, initialises the plug-ins in order (a second copy of
  // the program ends here, with code 0) and answers the application, or the
  // platform's error text.
  Expected<App> build(ApplicationContext context);

 private:
  StateStore spec_state_;
  std::vector<Plugin> plugins_;
  SetupHook setup_;
  InvokeHandler invoke_handler_;
};

// Implemented by the platform folder.
Expected<std::unique_ptr<AppRuntime>> create_app_runtime(AppSpec spec);

}  // namespace kav::wv
