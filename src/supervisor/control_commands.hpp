// The page's commands that control and report the supervised server. Each is
// started by the command dispatch as a detached task and answers through the
// invocation when it ends.
#pragma once

#include "platform/webview/invocation.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

// Runs a boot and answers null, or rejects with the boot's error text. Answers
// null at once when a boot is already running.
awaitable<void> start_backend(wv::Invocation invocation, BackendHandle backend);

// Stops the held child (waiting for its end) and answers null.
awaitable<void> stop_backend(wv::Invocation invocation, BackendHandle backend);

// Answers {"state":...,"message":...}.
awaitable<void> get_backend_boot_status(wv::Invocation invocation, BackendHandle backend);

// The status as the page sees it, read under the manager lock.
awaitable<BackendBootStatus> read_boot_status(BackendHandle backend);

}  // namespace kav
