/*
 * Runs a function on a new POSIX thread with a chosen stack size and waits for it; thread_main
 * catches the body's exception so the caller's thread can rethrow it.
 */
#include <pthread.h>

#include <cstring>
#include <exception>

#include "platform/webview/sized_thread.hpp"

namespace kav::wv {
namespace {

struct ThreadWork {
  const std::function<void()>* body;
  std::exception_ptr failure;
};

void* thread_main(void* data) {
  auto* work = static_cast<ThreadWork*>(data);
  try {
    (*work->body)();
  } catch (...) {
    work->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) return error_text(std::strerror(error));
  // If the size is unusable, pthread_create is skipped and this error is returned.
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  // work lives on this frame, and the join below keeps it valid for the whole run of the thread.
  ThreadWork work{&body, nullptr};
  pthread_t thread;
  if (error == 0) error = pthread_create(&thread, &attributes, thread_main, &work);
  pthread_attr_destroy(&attributes);
  if (error != 0) return error_text(std::strerror(error));
  pthread_join(thread, nullptr);
  // An exception of the body belongs to the caller.
  if (work.failure) std::rethrow_exception(work.failure);
  return ok();
}

}  // namespace kav::wv
