#include <utility>

#include <atomic>
#include <chrono>
#include <future>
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

TEST(AsyncMutex, ManyTasksNeverOverlapInsideTheLock) {
  AsyncMutex mutex;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> finished{0};
  std::promise<void> all_done;
  constexpr int kTasks = 200;
  for (int i = 0; i < kTasks; ++i) {
    // Coroutine state goes in parameters: a lambda's captures die with the
    // temporary closure, before the coroutine runs.
    runtime::spawn_detached([](AsyncMutex& mutex, std::atomic<int>& inside, std::atomic<int>& overlaps,
                               std::atomic<int>& finished, std::promise<void>& all_done) -> awaitable<void> {
      for (int round = 0; round < 20; ++round) {
        auto guard = co_await mutex.lock();
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        std::this_thread::yield();
        inside.fetch_sub(1);
      }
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
  auto held = mutex.try_lock();
  ASSERT_TRUE(held.owns_lock());
  std::atomic<int> acquired{0};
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
  ASSERT_EQ(other_ran.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_EQ(acquired.load(), 0);
  held.unlock();
  for (int i = 0; i < 500 && acquired.load() < static_cast<int>(waiters); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(acquired.load(), static_cast<int>(waiters));
}

TEST(AsyncMutex, MovedGuardUnlocksOnceAndTryLockSeesTheState) {
  AsyncMutex mutex;
  {
    auto first = mutex.try_lock();
    ASSERT_TRUE(first.owns_lock());
    EXPECT_FALSE(mutex.try_lock().owns_lock());
    AsyncMutex::Guard moved = std::move(first);
    EXPECT_FALSE(first.owns_lock());
    EXPECT_TRUE(moved.owns_lock());
  }
  EXPECT_TRUE(mutex.try_lock().owns_lock());
}

TEST(SpawnDetached, EscapedExceptionIsReportedOnStandardError) {
  testing::internal::CaptureStderr();
  std::promise<void> thrown;
  runtime::spawn_detached([](std::promise<void>& thrown) -> awaitable<void> {
    thrown.set_value();
    throw std::runtime_error("disk on fire");
    co_return;
  }(thrown));
  thrown.get_future().wait();
  std::this_thread::sleep_for(100ms);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("disk on fire"), std::string::npos);
}

}  // namespace
}  // namespace kav
