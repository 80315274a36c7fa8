// The program's spine: builds the application on the web-view layer and runs
// its event loop on the main thread.
#pragma once

#include <cstddef>

#include "platform/webview/app_handle.hpp"
#include "platform/webview/run_event.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

// The context is built on a thread of its own with this stack.
inline constexpr std::size_t CONTEXT_THREAD_STACK_BYTES = 8 * 1024 * 1024;
inline constexpr int FATAL_EXIT_CODE = 101;

// Never returns: the process ends inside the event loop (or with code 101
// when start-up fails, or 0 in a second copy that handed over).
[[noreturn]] void run();

// On every exit request: starts stop_backend_on_exit as a detached task and
// holds the process's end (bounded by the layer) until that task is done.
// Never holds the exit request itself back.
void handle_run_event(wv::AppHandle& app, const wv::RunEvent& event, const BackendHandle& backend);

}  // namespace kav
