/*
 * Builds the whole application and runs it. One backend handle is shared by the managed state, the
 * setup hook and the run-event callback. The context is built on a thread with a large stack
 * before the builder's build step. Exit requests start a detached stop of the server and hold the
 * process's end until that stop is done. A failure during start-up prints a line to standard error
 * and ends the process at once with FATAL_EXIT_CODE.
 */
#include "shell/run.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "context/application_context.hpp"
#include "platform/webview/builder.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/sized_thread.hpp"
#include "runtime/runtime.hpp"
#include "shell/handle_command.hpp"
#include "shell/setup_app.hpp"
#include "supervisor/boot_loop.hpp"

namespace kav {
namespace {

[[noreturn]] void fail_start(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // std::_Exit runs no static destructors or atexit handlers and need not flush open streams, so
  // every stream is flushed first to keep the message.
  std::fflush(nullptr);
  std::_Exit(FATAL_EXIT_CODE);
}

// The coroutine's frame owns the hold, so the hold ends when the stop does,
// whether it finishes or throws.
awaitable<void> stop_backend_then_release(BackendHandle backend, [[maybe_unused]] wv::ExitHold hold) {
  co_await stop_backend_on_exit(std::move(backend));
}

// Builds the application context on a thread with an 8 MiB stack.
ApplicationContext build_context_on_own_thread() {
  // If the build throws, `context` stays empty and `failure` keeps the exception's text; the
  // checks below tell a thread that never started apart from a build that failed.
  std::optional<ApplicationContext> context;
  std::string failure;
  auto started = wv::run_on_thread_with_stack(CONTEXT_THREAD_STACK_BYTES, [&] {
    try {
      context = build_generated_context(embedded_web_assets());
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  if (!started) fail_start("unable to create thread with 8MiB stack: " + started.error());
  // Reaching here with no context means the build threw, so `failure` holds its what() text.
  if (!context) fail_start("failed to create the generated application context: " + failure);
  return std::move(*context);
}

}  // namespace

void handle_run_event(wv::AppHandle& app, const wv::RunEvent& event, const BackendHandle& backend) {
  if (event.kind != wv::RunEventKind::ExitRequested) return;
  // The handle is copied into the task's frame together with the exit hold, so both outlive this
  // callback. Any other kind of event is ignored.
  runtime::spawn_detached(stop_backend_then_release(backend, app.hold_exit()));
}

void run() {
  // The standard-error tail and the manager behind its asynchronous mutex.
  BackendHandle backend = make_backend_handle();

  wv::Builder builder;
  // Registers the handle as managed state; the commands read it back through app.state.
  builder.manage(backend);
  builder.plugin(wv::plugins::shell())
      .plugin(wv::plugins::process())
      .plugin(wv::plugins::notification())
      .plugin(wv::plugins::dialog())
      .plugin(wv::plugins::global_shortcut())
      .plugin(wv::plugins::single_instance(focus_main_window));
  // The lambda keeps its own copy of the shared handle; setup_app's Status becomes the hook's
  // result.
  builder.setup([backend](wv::AppHandle& app) { return setup_app(app, backend); });
  builder.invoke_handler(handle_command);

  ApplicationContext context = build_context_on_own_thread();

  auto app = builder.build(std::move(context));
  if (!app) fail_start("error while building Kavelund Desktop: " + app.error());

  // The callback holds a further copy of the handle, so the record stays alive for as long as the
  // loop can still deliver exit requests.
  app->run([backend](wv::AppHandle& handle, const wv::RunEvent& event) {
    handle_run_event(handle, event, backend);
  });
}

}  // namespace kav
