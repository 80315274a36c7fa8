// A child process started with piped standard output and error and the
// caller's standard input and environment. Releasing the handle neither stops
// nor waits for the process. Not thread-safe: callers serialise access (the
// supervisor holds it under its manager lock).
#pragma once

#include <utility>  // must precede Boost.Asio under C++20 with GCC 12

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/readable_pipe.hpp>

#include "runtime/expected.hpp"
#include "runtime/runtime.hpp"

namespace kav::os {

struct SpawnSpec {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path working_dir;
};

// Outcome of a test for the process's end that does not wait.
struct ExitPoll {
  enum class Kind { Running, Exited, QueryFailed };
  Kind kind = Kind::Running;
  // Exited: the exit code as the system reports it (a process ended by a
  // signal reports 128 + the signal number, as shells do).
  std::uint32_t exit_code = 0;
  // QueryFailed: the system's error text.
  std::string error;
};

class ChildProcess {
 public:
  // Starts the program; the error is the system's text when it cannot start.
  static Expected<ChildProcess> spawn(const SpawnSpec& spec);

  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  // The pipes, each handed out once (empty afterwards); bound to the shared run time.
  std::optional<boost::asio::readable_pipe> take_stdout();
  std::optional<boost::asio::readable_pipe> take_stderr();

  ExitPoll try_wait();

  // Forced termination (SIGKILL here). A process that has already ended
  // counts as terminated. The error is the system's text.
  Status terminate();

  // Completes once the process has ended (at once when it already has).
  awaitable<void> wait();

  long id() const;

  // Why the process will not end with this program, when the start could not
  // tie it (Windows: the job object that ends it was refused); none when tied.
  const std::optional<std::string>& untied_reason() const;

  struct State;

 private:
  explicit ChildProcess(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace kav::os
