// A mutex for coroutines: waiting for it suspends the task instead of blocking
// its worker thread. Unlocking hands ownership to the oldest waiter (FIFO), so
// no task starves. Not recursive.
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <deque>
#include <mutex>

#include <memory>

#include "runtime/runtime.hpp"

namespace kav {

class AsyncMutex {
 public:
  // Holds the lock until destroyed, moved from into another guard, or unlock().
  class Guard {
   public:
    Guard() = default;
    explicit Guard(AsyncMutex* owner) : owner_(owner) {}
    Guard(Guard&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    Guard& operator=(Guard&& other) noexcept {
      if (this != &other) {
        unlock();
        owner_ = std::exchange(other.owner_, nullptr);
      }
      return *this;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { unlock(); }

    bool owns_lock() const { return owner_ != nullptr; }
    void unlock() {
      if (owner_) std::exchange(owner_, nullptr)->unlock();
    }

   private:
    AsyncMutex* owner_ = nullptr;
  };

  AsyncMutex() = default;
  AsyncMutex(const AsyncMutex&) = delete;
  AsyncMutex& operator=(const AsyncMutex&) = delete;

  // Completes once the calling task owns the lock.
  awaitable<Guard> lock();

  // Takes the lock only when it is free; the guard is empty otherwise.
  Guard try_lock();

  // A suspended lock() call; resume() posts its continuation to the
  // waiter's own executor. (Public only for the implementation's templates.)
  struct WaiterBase {
    virtual ~WaiterBase() = default;
    virtual void resume() = 0;
  };

 private:
  void unlock();

  std::mutex state_mutex_;
  bool locked_ = false;
  std::deque<std::unique_ptr<WaiterBase>> waiters_;
};

}  // namespace kav
