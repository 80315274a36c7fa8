/*
 * Tests AsyncMutex from coroutines started by runtime::spawn_detached. They cover exclusion under
 * contention, waiters that suspend rather than block a worker thread, guard moves seen through
 * try_lock, and an exception escaping a detached task. Detached tasks report back through atomics
 * and std::promise objects owned by the test body, which always waits on them with a time bound,
 * so a hang fails the test instead of stalling it. StderrPipe redirects descriptor 2 into a pipe
 * for one test's life so that text written there can be polled for.
 */
#include <utility>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "runtime/async_mutex.hpp"
#include "runtime/runtime.hpp"

namespace kav {
namespace {

using namespace std::chrono_literals;

// Standard error goes into a pipe while this lives, so a test can wait for
// what another thread writes there.
class StderrPipe {
 public:
  StderrPipe() {
    // If pipe fails, saved_ stays -1, so the destructor does nothing and wait_for returns false.
    if (pipe(ends_) != 0) return;
    // Flushing first sends text already buffered to the real standard error rather than into the
    // pipe.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(ends_[1], STDERR_FILENO);
  }
  ~StderrPipe() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    // The original descriptor is restored before the pipe ends are closed, so standard error never
    // points at a closed pipe.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(ends_[0]);
    close(ends_[1]);
  }

  // Whether `text` was written before `bound` passed; what was read so far stays in `seen()`.
  bool wait_for(std::string_view text, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The search covers everything read so far, so text split across two reads is still found.
    while (saved_ >= 0 && seen_.find(text) == std::string::npos) {
      // The remaining time is recomputed on each pass, so the whole wait stays within bound.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd readable{ends_[0], POLLIN, 0};
      // poll returns 0 on timeout and -1 on error; both end the wait as false.
      if (left <= 0ms || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[512];
      ssize_t got = read(ends_[0], buffer, sizeof buffer);
      // A failed or empty read also ends the wait as false.
      if (got <= 0) return false;
      seen_.append(buffer, static_cast<size_t>(got));
    }
    return saved_ >= 0;
  }

  const std::string& seen() const { return seen_; }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
  std::string seen_;
};

TEST(AsyncMutex, ManyTasksNeverOverlapInsideTheLock) {
  AsyncMutex mutex;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> finished{0};
  std::promise<void> all_done;
  // 200 tasks of 20 rounds each give 4000 locked sections, and each one checks that nobody else
  // was inside.
  constexpr int kTasks = 200;
  for (int i = 0; i < kTasks; ++i) {
    // Coroutine state goes in parameters: a lambda's captures die with the
    // temporary closure, before the coroutine runs.
    runtime::spawn_detached([](AsyncMutex& mutex, std::atomic<int>& inside, std::atomic<int>& overlaps,
                               std::atomic<int>& finished, std::promise<void>& all_done) -> awaitable<void> {
      for (int round = 0; round < 20; ++round) {
        auto guard = co_await mutex.lock();
        // fetch_add returns the old count, so anything other than 0 means another task held the
        // lock at the same time.
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        // Yielding while holding the lock widens the window in which a faulty lock would let a
        // second task in.
        std::this_thread::yield();
        inside.fetch_sub(1);
      }
      // Only the task whose increment brings finished to kTasks sets the promise, so set_value
      // runs once.
      if (finished.fetch_add(1) + 1 == kTasks) all_done.set_value();
    }(mutex, inside, overlaps, finished, all_done));
  }
  ASSERT_EQ(all_done.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(AsyncMutex, WaitingTaskDoesNotBlockItsWorkerThread) {
  // With the lock held and more waiters than worker threads, other work must
  // still run: a waiter that blocked its thread would starve the pool.
  AsyncMutex mutex;
  // The test thread holds the lock, so every spawned waiter must suspend inside lock().
  auto held = mutex.try_lock();
  ASSERT_TRUE(held.owns_lock());
  std::atomic<int> acquired{0};
  // Four times the hardware thread count, and at least 4, so the waiters outnumber the hardware
  // threads.
  const unsigned waiters = 4 * std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < waiters; ++i) {
    runtime::spawn_detached([](AsyncMutex& mutex, std::atomic<int>& acquired) -> awaitable<void> {
      auto guard = co_await mutex.lock();
      acquired.fetch_add(1);
    }(mutex, acquired));
  }
  std::promise<void> other_ran;
  runtime::spawn_detached([](std::promise<void>& other_ran) -> awaitable<void> {
    other_ran.set_value();
    co_return;
  }(other_ran));
  // other_ran can be set only if some worker thread is free while all the waiters are still
  // parked.
  ASSERT_EQ(other_ran.get_future().wait_for(5s), std::future_status::ready);
  // No waiter may get the lock while the test still holds it.
  EXPECT_EQ(acquired.load(), 0);
  held.unlock();
  // Polls for up to 500 × 10 ms = 5 s for every waiter to pass through the released lock.
  for (int i = 0; i < 500 && acquired.load() < static_cast<int>(waiters); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(acquired.load(), static_cast<int>(waiters));
}

TEST(AsyncMutex, MovedGuardUnlocksOnceAndTryLockSeesTheState) {
  AsyncMutex mutex;
  {
    auto first = mutex.try_lock();
    ASSERT_TRUE(first.owns_lock());
    // A second try_lock returns a guard that does not own the lock, without waiting.
    EXPECT_FALSE(mutex.try_lock().owns_lock());
    AsyncMutex::Guard moved = std::move(first);
    // The moved-from guard owns nothing, so its destructor at the end of the block must not unlock
    // a second time.
    EXPECT_FALSE(first.owns_lock());
    EXPECT_TRUE(moved.owns_lock());
  }
  // Only moved's destructor released the lock, and a free lock here shows that release happened.
  EXPECT_TRUE(mutex.try_lock().owns_lock());
}

TEST(SpawnDetached, EscapedExceptionIsReportedOnStandardError) {
  StderrPipe errors;
  runtime::spawn_detached([]() -> awaitable<void> {
    throw std::runtime_error("disk on fire");
    // The co_return makes the lambda a coroutine, so the throw happens when the spawned task runs
    // rather than at the call.
    co_return;
  }());
  EXPECT_TRUE(errors.wait_for("disk on fire", 20s)) << "standard error: " << errors.seen();
}

}  // namespace
}  // namespace kav
