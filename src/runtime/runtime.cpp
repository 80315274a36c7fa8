#include "runtime/runtime.hpp"

#include <cstdio>
#include <exception>

#include <boost/asio/co_spawn.hpp>

namespace kav::runtime {

boost::asio::thread_pool& pool() {
  // Deliberately leaked: tasks may still be running while static objects are
  // destroyed at exit, and joining them there could hang the exit.
  static auto* instance = new boost::asio::thread_pool();
  return *instance;
}

Executor executor() { return pool().get_executor(); }

void spawn_detached(awaitable<void> task) {
  boost::asio::co_spawn(executor(), std::move(task), [](std::exception_ptr error) {
    if (!error) return;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "background task failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "background task failed with an unknown error\n");
    }
  });
}

}  // namespace kav::runtime
