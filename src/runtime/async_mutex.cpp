#include "runtime/async_mutex.hpp"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace kav {
namespace {

// Resumes the waiter on its own executor, never inside the caller's stack
// (unlock may run deep in another task).
template <typename Handler>
void resume_later(Handler handler) {
  auto ex = boost::asio::get_associated_executor(handler, runtime::executor());
  boost::asio::post(ex, std::move(handler));
}

template <typename Handler>
struct WaiterOf final : AsyncMutex::WaiterBase {
  explicit WaiterOf(Handler h) : handler(std::move(h)) {}
  void resume() override { resume_later(std::move(handler)); }
  Handler handler;
};

}  // namespace

AsyncMutex::Guard AsyncMutex::try_lock() {
  std::lock_guard lock(state_mutex_);
  if (locked_) return Guard();
  locked_ = true;
  return Guard(this);
}

awaitable<AsyncMutex::Guard> AsyncMutex::lock() {
  if (auto guard = try_lock(); guard.owns_lock()) co_return guard;
  co_await boost::asio::async_initiate<decltype(boost::asio::use_awaitable), void()>(
      [this](auto handler) {
        std::unique_lock lock(state_mutex_);
        if (!locked_) {
          // Freed between the fast path and here: take it, resume via post so
          // the coroutine never resumes inside its own initiation.
          locked_ = true;
          lock.unlock();
          resume_later(std::move(handler));
          return;
        }
        waiters_.push_back(std::make_unique<WaiterOf<decltype(handler)>>(std::move(handler)));
      },
      boost::asio::use_awaitable);
  co_return Guard(this);
}

void AsyncMutex::unlock() {
  std::unique_ptr<WaiterBase> next;
  {
    std::lock_guard lock(state_mutex_);
    if (waiters_.empty()) {
      locked_ = false;
      return;
    }
    // Ownership passes straight to the waiter; `locked_` stays set.
    next = std::move(waiters_.front());
    waiters_.pop_front();
  }
  next->resume();
}

}  // namespace kav
