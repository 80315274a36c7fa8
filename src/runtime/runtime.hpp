// The shared asynchronous run time: one multi-threaded pool on which every
// background task of the program runs (boot loop, commands, output capture).
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <boost/asio/awaitable.hpp>
#include <boost/asio/thread_pool.hpp>

namespace kav {

template <typename T>
using awaitable = boost::asio::awaitable<T>;

namespace runtime {

using Executor = boost::asio::thread_pool::executor_type;

// The pool, created on first use with the default number of workers; it lives
// until the process ends. Thread-safe.
boost::asio::thread_pool& pool();

// The pool's executor; coroutines spawned on it may resume on any worker.
Executor executor();

// Starts `task` on the shared pool without waiting for it. An exception that
// escapes the task is written to standard error, never silently dropped.
void spawn_detached(awaitable<void> task);

}  // namespace runtime
}  // namespace kav
