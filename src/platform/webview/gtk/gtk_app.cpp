/*
 * Runs the GTK application: process start, windows, exit and restart. `create` builds the app and
 * `start` opens the display, initialises the plug-ins, builds the web context with its asset
 * scheme and hooks the termination signals. `run` then creates the windows, runs the setup hook,
 * emits Ready and enters the main loop. Every exit path goes through `request_exit`, which records
 * the first exit code and stops the loop. `finish` then emits Exit, closes the windows and tray,
 * waits a bounded time for exit holds, optionally starts a new copy, and ends the process with
 * `_Exit`. Calls from other threads enter through `post_to_main`.
 */
#include "platform/webview/gtk/gtk_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/random.h>
#include <webkit2/webkit2.h>

#include "platform/webview/gtk/asset_scheme.hpp"
#include "platform/webview/gtk/main_window.hpp"
#include "platform/webview/gtk/process_restart.hpp"
#include "platform/webview/gtk/tray_indicator.hpp"
#include "platform/webview/single_instance_channel.hpp"

namespace kav::wv::gtk {
namespace {

// Runs `fn` on the main loop; safe from any thread.
void post_to_main(std::function<void()> fn) {
  // The function is boxed on the heap because the main loop passes only a pointer; the destroy
  // notify frees it after it has run.
  auto* boxed = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// A per-run key for the command bridge, known only to the injected script.
std::string random_bridge_key() {
  // Twenty-four random bytes give a 48-character hex key.
  unsigned char bytes[24];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    // `getrandom` may fill fewer bytes than asked, so the loop continues from where it stopped; an
    // error or zero return aborts the process.
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n <= 0) std::abort();  // the kernel's generator does not fail in practice
    filled += static_cast<std::size_t>(n);
  }
  std::string key;
  // Each byte becomes two lowercase hex digits, for example 0x0a as "0a".
  for (unsigned char b : bytes) key += fmt::format("{:02x}", b);
  return key;
}

gboolean on_termination_signal(gpointer data) {
  static_cast<GtkApp*>(data)->request_exit(std::nullopt);
  // The signal source stays installed, so a repeated signal reaches `request_exit` again. Only the
  // first exit code is kept.
  return G_SOURCE_CONTINUE;
}

// After this many seconds, work waiting for the start page runs even if the page never finished
// loading.
constexpr unsigned START_PAGE_LOAD_BOUND_S = 5;

}  // namespace

// The count is raised under the lock before the hold exists, so `wait_all` cannot miss it.
ExitHold ExitHolds::take() {
  {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  // The shared pointer's deleter runs when the last copy of the hold is gone. It lowers the count
  // and wakes the waiter; it captures `this`, so the ExitHolds object must outlive every hold.
  return ExitHold(std::shared_ptr<void>(nullptr, [this](void*) {
    std::lock_guard lock(mutex_);
    --count_;
    released_.notify_all();
  }));
}

bool ExitHolds::wait_all(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate is checked under the lock; false means some holds were still taken when the
  // timeout expired.
  return released_.wait_for(lock, timeout, [this] { return count_ == 0; });
}

GtkApp::GtkApp(AppSpec spec) : spec_(std::move(spec)), bridge_key_(random_bridge_key()) {}

GtkApp::~GtkApp() = default;

Expected<std::unique_ptr<GtkApp>> GtkApp::create(AppSpec spec) {
  std::unique_ptr<GtkApp> app(new GtkApp(std::move(spec)));
  // On a failed start the partly started app is destroyed and only the error text is returned.
  if (auto started = app->start(); !started) return error_text(started.error());
  return app;
}

Status GtkApp::start() {
  // GTK must be initialised before any widget or GDK call below; this fails when no display can be
  // opened.
  if (!gtk_init_check(nullptr, nullptr)) return error_text("cannot open a display for the window system");
  g_set_prgname(spec_.context.config.identifier.c_str());
  g_set_application_name(spec_.context.config.product_name.c_str());

  // Plug-ins are initialised in order; the first failure stops the start and names that plug-in.
  for (Plugin& plugin : spec_.plugins) {
    if (!plugin.initialize) continue;
    if (auto done = plugin.initialize(*this); !done) {
      return error_text(fmt::format("plug-in {} failed to start: {}", plugin.name, done.error()));
    }
  }

  // The web context is made after the plug-ins are initialised, so every window created later
  // shares this one context.
  web_context_ = create_web_context(spec_.context);
  register_asset_scheme(web_context_, spec_.context);

  // A termination request from the system is an exit request like Quit.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    // `g_unix_signal_add` runs the handler on the main loop, not inside the signal handler, so
    // `request_exit` may touch app state.
    g_unix_signal_add(signal_number, on_termination_signal, this);
  }
  return ok();
}

Status GtkApp::create_windows() {
  for (const MainWindowSettings& settings : spec_.context.config.windows) {
    if (!settings.create) continue;
    auto window = MainWindow::create(*this, web_context_, settings);
    if (!window) return error_text(window.error());
    windows_[settings.label] = std::move(*window);
  }
  return ok();
}

void GtkApp::run(RunEventHandler handler) {
  // The handler is set before the windows are created, so events emitted during creation or setup
  // reach it.
  handler_ = std::move(handler);
  if (auto created = create_windows(); !created) {
    std::fprintf(stderr, "error while creating the windows: %s\n", created.error().c_str());
    std::fflush(nullptr);
    // Status 101 with `_Exit` leaves without running the exit path in `finish`.
    std::_Exit(101);
  }
  if (spec_.setup) {
    if (auto done = spec_.setup(*this); !done) {
      std::fprintf(stderr, "Failed to setup app: %s\n", done.error().c_str());
      std::fflush(nullptr);
      std::_Exit(101);
    }
  }
  emit(RunEvent{.kind = RunEventKind::Ready});
  // An exit requested while handling Ready or during setup sets `exiting_`, so the loop is skipped
  // and `finish` runs at once.
  if (!exiting_) gtk_main();
  finish();
}

void GtkApp::emit(const RunEvent& event) {
  if (handler_) handler_(*this, event);
}

Window* GtkApp::window(const std::string& label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

void GtkApp::exit(int code) {
  // Safe from any thread: the request runs later on the main loop.
  post_to_main([this, code] { request_exit(code); });
}

void GtkApp::restart() {
  post_to_main([this] {
    // The flag is set before the exit request, so `finish` sees it and starts the new copy.
    restart_requested_ = true;
    request_exit(RESTART_EXIT_CODE);
  });
}

void GtkApp::request_exit(std::optional<int> code) {
  // ExitRequested is emitted on every call, but only the first code is kept. For example,
  // `exit(3)` followed by SIGTERM still ends with status 3, and a first request with no code gives
  // 0.
  emit(RunEvent{.kind = RunEventKind::ExitRequested, .exit_code = code});
  if (!exit_code_) exit_code_ = code.value_or(0);
  if (!exiting_) {
    exiting_ = true;
    // `gtk_main_quit` is called only inside a running loop; before the loop starts, `run` checks
    // `exiting_` instead.
    if (gtk_main_level() > 0) gtk_main_quit();
  }
}

void GtkApp::after_start_page_loaded(std::function<void()> fn) {
  if (start_page_loaded_) {
    fn();
    return;
  }
  after_load_.push_back(std::move(fn));
  // Only the first queued function arms the timer. The timer is not cancelled on an earlier load;
  // when it fires after a load, `start_page_loaded` returns at once. It holds `this`, so the app
  // must live that long.
  if (after_load_.size() == 1) {
    g_timeout_add_seconds(START_PAGE_LOAD_BOUND_S, [](gpointer self) -> gboolean {
      static_cast<GtkApp*>(self)->start_page_loaded();
      return G_SOURCE_REMOVE;
    }, this);
  }
}

void GtkApp::start_page_loaded() {
  if (start_page_loaded_) return;
  start_page_loaded_ = true;
  // The queue is swapped out before the calls. A function that queues more work then runs it at
  // once, because the flag is already set.
  for (auto& fn : std::exchange(after_load_, {})) fn();
}

void GtkApp::window_destroyed(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return;
  // The widget is gone; free our record after this signal has run.
  MainWindow* gone = it->second.release();
  windows_.erase(it);
  g_idle_add([](gpointer data) -> gboolean {
    delete static_cast<MainWindow*>(data);
    return G_SOURCE_REMOVE;
  }, gone);
  emit(RunEvent{.kind = RunEventKind::WindowEvent, .window_label = label,
                .window_event = WindowEventKind::Destroyed});
  // Closing the last window requests exit with no code, which means status 0 unless a code was
  // already recorded.
  if (windows_.empty() && !exiting_) request_exit(std::nullopt);
}

void GtkApp::route(Invocation call) {
  route_invocation(*this, spec_.plugins, spec_.invoke_handler, std::move(call));
}

Status GtkApp::create_tray(TraySpec spec) {
  auto tray = TrayIndicator::create(*this, std::move(spec));
  if (!tray) return error_text(tray.error());
  tray_ = std::move(*tray);
  return ok();
}

void GtkApp::finish() {
  emit(RunEvent{.kind = RunEventKind::Exit, .exit_code = exit_code_});
  // Take the window and the tray off the screen at once; the wait below is
  // only for the exit-time work (the server's stop).
  for (auto& [label, window] : windows_) window->close_silently();
  tray_.reset();
  // At most 50 pending events are handled, so the closing windows and tray are actually taken down
  // before the wait.
  for (int i = 0; i < 50 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  gdk_display_flush(gdk_display_get_default());

  if (!holds_.wait_all(EXIT_WAIT_BOUND)) {
    std::fprintf(stderr, "exit-time work did not finish within %lld s\n",
                 static_cast<long long>(EXIT_WAIT_BOUND.count()));
  }
  if (restart_requested_) {
    // The single-instance claim is released first, so the new copy can take it.
    release_single_instance();
    if (auto started = start_new_copy(); !started) {
      std::fprintf(stderr, "failed to restart: %s\n", started.error().c_str());
    }
  }
  std::fflush(nullptr);
  // Static destructors would race the run time's worker threads.
  std::_Exit(exit_code_.value_or(0));
}

Expected<std::unique_ptr<AppRuntime>> create_runtime(AppSpec spec) {
  auto app = GtkApp::create(std::move(spec));
  if (!app) return error_text(app.error());
  return std::unique_ptr<AppRuntime>(std::move(*app));
}

}  // namespace kav::wv::gtk

namespace kav::wv {

Expected<std::unique_ptr<AppRuntime>> create_app_runtime(AppSpec spec) {
  return gtk::create_runtime(std::move(spec));
}

}  // namespace kav::wv
