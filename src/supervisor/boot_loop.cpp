#include "supervisor/boot_loop.hpp"

#include <cstdio>

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include "platform/os/loopback_listener.hpp"
#include "runtime/utf8.hpp"
#include "supervisor/backend_process.hpp"
#include "supervisor/http_client.hpp"
#include "supervisor/supervisor_logs.hpp"

namespace kav {
namespace {

using Clock = std::chrono::steady_clock;

awaitable<void> pause_for(std::chrono::milliseconds delay) {
  boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, delay);
  co_await timer.async_wait(boost::asio::use_awaitable);
}

// Exit test of one cycle. Answers whether a server still runs, whether the
// held child ended in this test, the exit message if any, and a copy of the
// tail holder.
struct ExitTest {
  bool running = false;
  bool ended = false;
  std::optional<std::string> message;
  StderrTailHolder tail;
};

awaitable<ExitTest> test_for_exit(BackendHandle& handle) {
  auto lock = co_await handle->mutex.lock();
  auto& manager = handle->manager;
  ExitTest test;
  const bool held = manager.child.has_value();
  test.message = check_backend_exit(manager.child);
  if (manager.child && manager.child->try_wait().kind != os::ExitPoll::Kind::Running) {
    manager.child.reset();
  }
  test.running = manager.child.has_value();
  test.ended = held && !test.running;
  test.tail = manager.stderr_tail;
  co_return test;
}

// The tail belongs to the report of a child that has ended; a server that
// runs and writes to standard error is not reported every cycle.
awaitable<void> report_exit(const ExitTest& test) {
  if (test.message) append_desktop_log(*test.message);
  if (!test.ended) co_return;
  std::string bytes;
  {
    auto lock = co_await test.tail->mutex.lock();
    bytes.assign(test.tail->bytes.begin(), test.tail->bytes.end());
  }
  if (!bytes.empty()) append_desktop_log("Backend stderr tail: " + decode_utf8_lossy(bytes));
}

// Ends a boot that is left by an exception: without it `boot_in_progress`
// would stay set, the status would read "starting" for good and every later
// start would return at once. The normal end dismisses it.
class BootInProgressReset {
 public:
  explicit BootInProgressReset(BackendHandle handle) : handle_(std::move(handle)) {}
  BootInProgressReset(const BootInProgressReset&) = delete;
  BootInProgressReset& operator=(const BootInProgressReset&) = delete;
  ~BootInProgressReset() {
    if (!handle_) return;
    // A destructor cannot wait for the lock: a task of its own takes it.
    runtime::spawn_detached([](BackendHandle handle) -> awaitable<void> {
      auto lock = co_await handle->mutex.lock();
      handle->manager.boot_in_progress = false;
      handle->manager.boot_state = BootState::Failed;
      handle->manager.boot_message = "Cannot connect to backend";
      append_desktop_log("Backend boot marked FAILED (Cannot connect to backend)");
    }(std::move(handle_)));
  }
  void dismiss() { handle_.reset(); }

 private:
  BackendHandle handle_;
};

awaitable<void> set_starting_message(BackendHandle& handle, std::optional<std::string> message) {
  auto lock = co_await handle->mutex.lock();
  handle->manager.boot_message = std::move(message);
}

}  // namespace

bool port_held_by_another_user(std::uint16_t port) {
  return os::loopback_listener_owner(port) == os::ListenerOwner::OtherUser;
}

std::string foreign_port_text(std::uint16_t port) {
  return fmt::format("Port {} is held by another user's process; it is not used as the server", port);
}

std::string backend_health_url(std::uint16_t port) {
  return fmt::format("http://127.0.0.1:{}{}", port, HEALTH_PATH);
}

awaitable<bool> wait_for_backend_health(std::string url, std::chrono::milliseconds window,
                                        std::chrono::milliseconds request_timeout,
                                        std::chrono::milliseconds probe_interval) {
  const auto window_end = Clock::now() + window;
  const HttpGetOptions options{request_timeout, /*read_body=*/false};
  while (Clock::now() < window_end) {
    auto response = co_await http_get(url, options);
    if (response && response->status >= 200 && response->status <= 299) co_return true;
    co_await pause_for(probe_interval);
  }
  co_return false;
}

awaitable<Status> run_backend_boot(BackendHandle handle) {
  {
    auto lock = co_await handle->mutex.lock();
    auto& manager = handle->manager;
    if (manager.boot_in_progress) co_return ok();
    manager.boot_in_progress = true;
    manager.boot_state = BootState::Starting;
    manager.boot_message.reset();
  }
  BootInProgressReset reset_on_throw(handle);
  append_desktop_log("Backend boot retry loop started");

  const BootSettings& settings = handle->settings;
  const auto deadline = Clock::now() + settings.boot_deadline;
  const std::string health_url = backend_health_url(settings.port);
  std::string last_error;
  std::uint32_t attempt = 0;
  bool healthy = false;
  bool foreign_port_logged = false;
  bool foreign_port_reported = false;

  for (;;) {
    // Another user's listener would receive the user's chats and keys: it is
    // never probed or adopted, and the port counts as taken.
    // The boot's message says so while the boot goes on, so the page can tell
    // the user now rather than at the deadline.
    const bool foreign = port_held_by_another_user(settings.port);
    if (foreign != foreign_port_reported) {
      // A named value: GCC 12 mishandles a temporary argument inside co_await.
      std::optional<std::string> message;
      if (foreign) message = foreign_port_text(settings.port);
      co_await set_starting_message(handle, std::move(message));
      foreign_port_reported = foreign;
    }
    if (foreign) {
      if (!foreign_port_logged) append_desktop_log(foreign_port_text(settings.port));
      foreign_port_logged = true;
      if (last_error.empty()) last_error = foreign_port_text(settings.port);
    } else if (co_await wait_for_backend_health(health_url, settings.probe_window, settings.request_timeout,
                                                settings.probe_interval)) {
      append_desktop_log("Backend health check succeeded");
      healthy = true;
      break;
    }

    auto test = co_await test_for_exit(handle);
    co_await report_exit(test);

    if (!test.running) {
      ++attempt;
      append_desktop_log(fmt::format("Backend spawn attempt {}", attempt));
      if (auto spawned = co_await spawn_backend_process(handle); !spawned) {
        append_desktop_log("Backend spawn attempt failed: " + spawned.error());
        last_error = spawned.error();
      }
    }

    if (Clock::now() >= deadline) break;
    co_await pause_for(settings.retry_delay);
  }

  if (!healthy) {
    if (last_error.empty()) last_error = "Backend failed to start within 3 minutes. Check logs for details.";
    append_desktop_log("Backend boot failed after retries: " + last_error);
  }

  auto lock = co_await handle->mutex.lock();
  auto& manager = handle->manager;
  manager.boot_in_progress = false;
  reset_on_throw.dismiss();
  if (healthy) {
    manager.boot_state = BootState::Ready;
    manager.boot_message.reset();
    append_desktop_log("Backend boot marked READY");
    co_return ok();
  }
  co_await stop_backend_process(manager.child);
  manager.boot_state = BootState::Failed;
  manager.boot_message = "Cannot connect to backend";
  append_desktop_log("Backend boot marked FAILED (Cannot connect to backend)");
  co_return error_text(last_error);
}

awaitable<void> auto_start_backend(BackendHandle handle) {
  if (auto booted = co_await run_backend_boot(std::move(handle)); !booted) {
    std::fprintf(stderr, "Failed to start backend: %s\n", booted.error().c_str());
  }
}

awaitable<void> stop_backend_on_exit(BackendHandle handle) {
  {
    auto lock = co_await handle->mutex.lock();
    handle->manager.exit_requested = true;
    co_await stop_backend_process(handle->manager.child);
  }
  // A start attempt past its last look at the flag finishes (and stops its
  // own child) before the exit may end the process.
  auto gate = co_await handle->start_gate.lock();
}

std::shared_future<void> launch_stop_backend_on_exit(BackendHandle handle) {
  auto done = std::make_shared<std::promise<void>>();
  std::shared_future<void> finished = done->get_future().share();
  runtime::spawn_detached([](BackendHandle handle, std::shared_ptr<std::promise<void>> done) -> awaitable<void> {
    try {
      co_await stop_backend_on_exit(std::move(handle));
    } catch (...) {
      done->set_value();
      throw;
    }
    done->set_value();
  }(std::move(handle), std::move(done)));
  return finished;
}

}  // namespace kav
