// Starting, watching and stopping the server process. All of these run as
// tasks on the shared run time; callers that pass `child` hold the manager lock.
#pragma once

#include <optional>
#include <string>

#include <boost/asio/readable_pipe.hpp>

#include "runtime/expected.hpp"
#include "supervisor/backend_manager.hpp"

namespace kav {

// Has the held child ended? Empties `child` and answers the exit status text
// when it has, or the query error when it cannot tell; none while it runs.
std::optional<std::string> check_backend_exit(std::optional<os::ChildProcess>& child);

// "exit code: 3", or "exit code: 0xc0000005" when the highest bit is set.
std::string exit_status_text(std::uint32_t code);

// One start attempt: stages the shipped server once per run, starts it and
// hands its output to the capture tasks.
awaitable<Status> spawn_backend_process(BackendHandle handle);

void start_output_capture(boost::asio::readable_pipe stderr_pipe, boost::asio::readable_pipe stdout_pipe,
                          std::filesystem::path log_path, StderrTailHolder stderr_tail);

awaitable<void> capture_backend_stderr(boost::asio::readable_pipe stream, std::filesystem::path log_path,
                                       StderrTailHolder stderr_tail);
awaitable<void> capture_backend_stdout(boost::asio::readable_pipe stream, std::filesystem::path log_path);

// Appends `bytes` and keeps only the newest STDERR_TAIL_LIMIT of them.
void append_to_tail(std::vector<std::uint8_t>& tail, const std::uint8_t* bytes, std::size_t size);

// Kills the held child, waits for its end and empties `child`; never fails.
// A kill the system refuses is logged, and the child is let go unwaited.
// The caller holds the manager lock.
awaitable<void> stop_backend_process(std::optional<os::ChildProcess>& child);

}  // namespace kav
