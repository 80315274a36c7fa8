// Running one coroutine of the program to its end from a test's thread.
#pragma once

#include <future>
#include <memory>
#include <type_traits>

#include "runtime/runtime.hpp"

namespace kav::test {

// Runs `task` on the shared run time and blocks the test thread until it ends.
template <typename T>
T run_to_end(awaitable<T> task) {
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  runtime::spawn_detached([](awaitable<T> task, std::shared_ptr<std::promise<T>> promise) -> awaitable<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        promise->set_value();
      } else {
        promise->set_value(co_await std::move(task));
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  }(std::move(task), promise));
  return future.get();
}

}  // namespace kav::test
