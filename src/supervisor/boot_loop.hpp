// The boot loop: probes the server's health, starts it when none runs, starts
// it again when it died, and gives up at the deadline; plus the two tasks at
// the edges of the application's life.
#pragma once

#include <chrono>
#include <future>
#include <string>

#include "runtime/expected.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

// Runs one boot to its end (success, or the last error). Returns success at
// once when another boot is running.
awaitable<Status> run_backend_boot(BackendHandle handle);

// One probe window: true once the URL answers 2xx before the window ends.
awaitable<bool> wait_for_backend_health(std::string url, std::chrono::milliseconds window,
                                        std::chrono::milliseconds request_timeout,
                                        std::chrono::milliseconds probe_interval);

// Runs a boot; a failure goes to standard error.
awaitable<void> auto_start_backend(BackendHandle handle);

// Stops the child this run started (a server found already running is not
// ours and is left alone), and keeps a boot still running from starting
// another.
awaitable<void> stop_backend_on_exit(BackendHandle handle);

// Starts stop_backend_on_exit as a detached task; the future is ready once it
// has finished, so the exit can wait for it (bounded) without taking a lock.
std::shared_future<void> launch_stop_backend_on_exit(BackendHandle handle);

std::string backend_health_url(std::uint16_t port);

// True when a process of another user listens where the server is reached by
// any of its addresses (server_address.hpp): 127.0.0.1 or ::1 on `port`.
bool port_held_by_another_user(std::uint16_t port);
std::string foreign_port_text(std::uint16_t port);

}  // namespace kav
