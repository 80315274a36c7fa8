// Runs a function on a new thread with a chosen stack size and waits for it
// (std::thread cannot set the stack size).
#pragma once

#include <cstddef>
#include <functional>

#include "runtime/expected.hpp"

namespace kav::wv {

// Fails with the system's error text when the thread cannot be created.
Status run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body);

}  // namespace kav::wv
