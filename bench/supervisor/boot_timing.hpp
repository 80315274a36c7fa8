// What the boot benchmarks of both systems measure with: durations in
// milliseconds, and the id of the server process a boot holds.
#pragma once

#include <chrono>

#include "../../tests/native/supervisor/run_to_end.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The held child's process id, or -1 when the boot holds none.
inline long held_child_id(const BackendHandle& handle) {
  return test::run_to_end([](BackendHandle handle) -> awaitable<long> {
    auto lock = co_await handle->mutex.lock();
    co_return handle->manager.child ? handle->manager.child->id() : -1;
  }(handle));
}

}  // namespace kav::bench
