// Everything the supervisor knows about the local server, in one record that
// every task reaches through a shared handle guarded by an asynchronous mutex.
//
// Lock discipline: the manager lock (BackendHandleState::mutex) and the tail
// lock (StderrTail::mutex) are never held together; neither is held across an
// HTTP request, a pause, the staging copy or a process start. No code on the
// main thread takes either.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/child_process.hpp"
#include "runtime/async_mutex.hpp"

namespace kav {

inline constexpr std::uint16_t BACKEND_PORT = 8000;
inline constexpr std::chrono::seconds BOOT_DEADLINE{180};
inline constexpr std::chrono::seconds HEALTH_PROBE_WINDOW{2};
inline constexpr std::chrono::seconds HEALTH_REQUEST_TIMEOUT{2};
inline constexpr std::chrono::milliseconds HEALTH_PROBE_INTERVAL{500};
inline constexpr std::chrono::seconds BOOT_RETRY_DELAY{5};
inline constexpr std::size_t STDERR_TAIL_LIMIT = 16384;
inline constexpr std::size_t OUTPUT_READ_CHUNK = 4096;
inline constexpr std::string_view HEALTH_PATH = "/actuator/health";

// The port and timings of the boot loop, read from one place so tests can
// shorten them; the defaults are the production values.
struct BootSettings {
  std::uint16_t port = BACKEND_PORT;
  std::chrono::milliseconds boot_deadline = BOOT_DEADLINE;
  std::chrono::milliseconds probe_window = HEALTH_PROBE_WINDOW;
  std::chrono::milliseconds request_timeout = HEALTH_REQUEST_TIMEOUT;
  std::chrono::milliseconds probe_interval = HEALTH_PROBE_INTERVAL;
  std::chrono::milliseconds retry_delay = BOOT_RETRY_DELAY;
};

enum class BootState : std::uint8_t { Starting = 0, Ready = 1, Failed = 2 };

struct BackendBootStatus {
  BootState state = BootState::Starting;
  std::optional<std::string> message;
};

// The newest bytes of the server's standard error, behind their own lock.
struct StderrTail {
  AsyncMutex mutex;
  std::vector<std::uint8_t> bytes;
};
using StderrTailHolder = std::shared_ptr<StderrTail>;

struct BackendManager {
  std::optional<os::ChildProcess> child;
  std::optional<std::string> boot_message;
  StderrTailHolder stderr_tail = std::make_shared<StderrTail>();
  bool boot_in_progress = false;
  bool sidecar_staged = false;
  BootState boot_state = BootState::Starting;
  // Set by stop_backend_on_exit: a boot still running must not leave a new
  // child behind once the exit's stop has run.
  bool exit_requested = false;
};

// The one record of a run, its lock and the boot settings. Read or write
// `manager` only while holding `mutex`.
struct BackendHandleState {
  explicit BackendHandleState(BootSettings boot_settings) : settings(boot_settings) {}

  const BootSettings settings;
  AsyncMutex mutex;
  BackendManager manager;
  // Held by a start attempt from its last look at `exit_requested` until its
  // child is stored (or stopped), and taken by the exit after its stop, so the
  // exit never ends while a server is being started. Taken before `mutex`.
  AsyncMutex start_gate;
};
using BackendHandle = std::shared_ptr<BackendHandleState>;

BackendHandle make_backend_handle(BootSettings settings = {});

// "starting", "ready" or "failed".
std::string_view boot_state_text(BootState state);

// Appends the member "state" (with a leading comma unless it is the first).
void serialize_boot_state(std::string& out, BootState state, bool first_member);

// Compact JSON: {"state":"...","message":null|"..."}. Cannot fail.
std::string boot_status_json(const BackendBootStatus& status);

}  // namespace kav
