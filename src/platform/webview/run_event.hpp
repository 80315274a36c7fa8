// Events of the application's event loop, handed to the run-event handler on
// the main thread.
#pragma once

#include <optional>
#include <string>

namespace kav::wv {

enum class RunEventKind {
  Ready,          // the loop runs; configured windows exist, setup has run
  ExitRequested,  // Quit, process exit/restart, last window closed, SIGTERM/SIGINT/SIGHUP
  Exit,           // the loop stopped; the process ends next
  WindowEvent,    // a window changed (see `window_event`)
};

enum class WindowEventKind { None, CloseRequested, Destroyed, Focused, Unfocused };

struct RunEvent {
  RunEventKind kind = RunEventKind::Ready;
  std::optional<int> exit_code;  // ExitRequested: absent when no code was given
  std::string window_label;      // WindowEvent
  WindowEventKind window_event = WindowEventKind::None;
};

}  // namespace kav::wv
