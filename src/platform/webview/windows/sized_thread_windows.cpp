#include <windows.h>
#include <process.h>

#include <exception>

#include "platform/os/windows/wide_text.hpp"
#include "platform/webview/sized_thread.hpp"

namespace kav::wv {
namespace {

struct ThreadWork {
  const std::function<void()>* body;
  std::exception_ptr failure;
};

unsigned __stdcall thread_main(void* data) {
  auto* work = static_cast<ThreadWork*>(data);
  try {
    (*work->body)();
  } catch (...) {
    work->failure = std::current_exception();
  }
  return 0;
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
  ThreadWork work{&body, nullptr};
  // Reserve (not commit) the whole stack, as a thread's stack size means.
  const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(
      nullptr, static_cast<unsigned>(stack_bytes), thread_main, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (thread == nullptr) return error_text(os::win::last_error_text());
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  // An exception of the body belongs to the caller.
  if (work.failure) std::rethrow_exception(work.failure);
  return ok();
}

}  // namespace kav::wv
