#include "supervisor/control_commands.hpp"

#include "supervisor/backend_process.hpp"
#include "supervisor/boot_loop.hpp"

namespace kav {

awaitable<void> start_backend(wv::Invocation invocation, BackendHandle backend) {
  auto booted = co_await run_backend_boot(std::move(backend));
  if (booted) {
    invocation.resolve(nullptr);
  } else {
    invocation.reject(booted.error());
  }
}

awaitable<void> stop_backend(wv::Invocation invocation, BackendHandle backend) {
  {
    auto lock = co_await backend->mutex.lock();
    co_await stop_backend_process(backend->manager.child);
  }
  invocation.resolve(nullptr);
}

awaitable<BackendBootStatus> read_boot_status(BackendHandle backend) {
  BackendBootStatus status;
  {
    auto lock = co_await backend->mutex.lock();
    status.state = backend->manager.boot_state;
    status.message = backend->manager.boot_message;
  }
  co_return status;
}

awaitable<void> get_backend_boot_status(wv::Invocation invocation, BackendHandle backend) {
  const auto status = co_await read_boot_status(std::move(backend));
  // The compact text fixes the member order; the bridge re-serialises the
  // value, so the page sees the same members and values.
  invocation.resolve(nlohmann::json::parse(boot_status_json(status)));
}

}  // namespace kav
