/*
 * Starts the local Java server as a child process and follows its output and its end.
 * spawn_backend_process stages the sidecar once, resolves and checks the paths, then takes
 * start_gate and checks exit_requested again before spawning. It stores the child under the
 * manager lock. Two detached tasks then copy standard error and standard output to the log file;
 * standard error also goes into a bounded tail. check_backend_exit polls a stored child and
 * stop_backend_process terminates one. Both leave the optional empty once the child is gone.
 */
#include "supervisor/backend_process.hpp"

#include <array>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include "platform/os/utf8_path.hpp"
#include "supervisor/sidecar_paths.hpp"
#include "supervisor/sidecar_staging.hpp"
#include "supervisor/supervisor_logs.hpp"

namespace kav {
namespace fs = std::filesystem;

std::string exit_status_text(std::uint32_t code) {
  // A code with its top bit set is shown in hex: 2147483649 becomes "exit code: 0x80000001", while
  // 1 stays "exit code: 1".
  if (code & 0x80000000u) return fmt::format("exit code: 0x{:x}", code);
  return fmt::format("exit code: {}", code);
}

std::optional<std::string> check_backend_exit(std::optional<os::ChildProcess>& child) {
  if (!child) return std::nullopt;
  // Running leaves the child stored. Both other outcomes clear it, so an exit is reported only
  // once and the next call returns nothing.
  const auto poll = child->try_wait();
  switch (poll.kind) {
    case os::ExitPoll::Kind::Running:
      return std::nullopt;
    case os::ExitPoll::Kind::Exited:
      child.reset();
      return "Backend process exited with status: " + exit_status_text(poll.exit_code);
    case os::ExitPoll::Kind::QueryFailed:
    default:
      child.reset();
      return "Failed to query backend process status: " + poll.error;
  }
}

namespace {

constexpr const char* kStartCancelled = "Backend start cancelled: the application is exiting";

void create_folder_or_log(std::string_view what, const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) append_desktop_log(fmt::format("Failed to create {} {}: {}", what, os::path_to_utf8(folder), error.message()));
}

awaitable<bool> exit_requested(BackendHandle& handle) {
  // The lock is held only for this read and is released on return, so callers never hold it
  // afterwards.
  auto lock = co_await handle->mutex.lock();
  co_return handle->manager.exit_requested;
}

}  // namespace

awaitable<Status> spawn_backend_process(BackendHandle handle) {
  bool staged;
  {
    // The flag is read in a scope of its own, so the manager lock is released before the staging
    // copy.
    auto lock = co_await handle->mutex.lock();
    staged = handle->manager.sidecar_staged;
  }
  // An exit that has already come skips the staging copy entirely.
  if (co_await exit_requested(handle)) co_return error_text(kStartCancelled);
  if (!staged) {
    if (auto staging = stage_sidecar(); !staging) co_return staging;
    auto lock = co_await handle->mutex.lock();
    handle->manager.sidecar_staged = true;
  }

  const auto jar = find_backend_jar();
  const auto java = find_java_executable();
  const auto log_file = backend_log_path();
  const auto work_dir = app_data_dir();

  // The start goes on without them: the server may still run, only its log
  // (or its start, without a working folder) fails, and this says why.
  create_folder_or_log("backend working folder", work_dir);
  if (log_file.has_parent_path()) create_folder_or_log("backend log folder", log_file.parent_path());

  append_desktop_log(fmt::format("Backend spawn requested. java={} jar={} work_dir={} log_file={}",
                                 os::path_to_utf8(java), os::path_to_utf8(jar), os::path_to_utf8(work_dir), os::path_to_utf8(log_file)));

  // These checks come after the spawn line is logged, so the log records the paths even when a
  // file is missing.
  if (!path_exists(jar)) co_return error_text("Backend JAR not found: " + os::path_to_utf8(jar));
  if (!path_exists(java)) {
    co_return error_text("Java runtime not found: " + os::path_to_utf8(java) + ". Please reinstall the application.");
  }

  // From here until the child is stored the exit waits for this attempt; an
  // exit that came first (during the staging, say) cancels it.
  auto gate = co_await handle->start_gate.lock();
  // Checked again under the gate, because the exit may have come during the staging or the path
  // checks.
  if (co_await exit_requested(handle)) co_return error_text(kStartCancelled);

  const os::SpawnSpec spec{
      java,
      {"-Dspring.profiles.active=embedded", "-Dlogging.file.name=" + os::path_to_utf8(log_file), "-jar", os::path_to_utf8(jar),
       fmt::format("--server.port={}", handle->settings.port)},
      work_dir,
  };
  auto spawned = os::ChildProcess::spawn(spec);
  // Returning here releases the gate through the guard's destructor.
  if (!spawned) co_return error_text("Failed to start Java backend: " + spawned.error());
  append_desktop_log("Backend process spawn succeeded");

  os::ChildProcess child = std::move(spawned).value();
  if (const auto& untied = child.untied_reason()) {
    append_desktop_log("Backend process is not tied to the application's life: " + *untied);
  }
  // Both pipes are taken before the child is moved into the manager.
  auto stderr_pipe = child.take_stderr();
  auto stdout_pipe = child.take_stdout();

  StderrTailHolder tail;
  {
    auto lock = co_await handle->mutex.lock();
    // This is the last check, made under the same lock the manager's fields require, right before
    // the child is stored.
    if (handle->manager.exit_requested) {
      // The exit's stop has already run and would miss this child.
      std::optional<os::ChildProcess> late_child(std::move(child));
      co_await stop_backend_process(late_child);
      co_return error_text(kStartCancelled);
    }
    // The tail is copied out here, so the capture tasks take only the tail's lock and never the
    // manager lock.
    tail = handle->manager.stderr_tail;
    handle->manager.child = std::move(child);
  }
  // Runs after the manager lock's scope has closed. The gate is still held until this coroutine
  // returns.
  start_output_capture(std::move(*stderr_pipe), std::move(*stdout_pipe), log_file, std::move(tail));
  co_return ok();
}

void start_output_capture(boost::asio::readable_pipe stderr_pipe, boost::asio::readable_pipe stdout_pipe,
                          fs::path log_path, StderrTailHolder stderr_tail) {
  runtime::spawn_detached(capture_backend_stderr(std::move(stderr_pipe), log_path, std::move(stderr_tail)));
  runtime::spawn_detached(capture_backend_stdout(std::move(stdout_pipe), std::move(log_path)));
}

void append_to_tail(std::vector<std::uint8_t>& tail, const std::uint8_t* bytes, std::size_t size) {
  tail.insert(tail.end(), bytes, bytes + size);
  // Only the newest bytes are kept: 16000 held plus a 4096-byte chunk makes 20096, so the oldest
  // 3712 are erased, leaving 16384.
  if (tail.size() > STDERR_TAIL_LIMIT) {
    tail.erase(tail.begin(), tail.end() - static_cast<std::ptrdiff_t>(STDERR_TAIL_LIMIT));
  }
}

namespace {

// The end of a child's output: every writer has closed the pipe (Windows
// reports a pipe whose writers are gone as broken).
bool end_of_output(const boost::system::error_code& error) {
  return error == boost::asio::error::eof || error == boost::asio::error::broken_pipe;
}

// Copies a child's output stream to its log file, and into the tail when one
// is given. A read error ends the copy with a log line.
awaitable<void> copy_backend_output(std::string_view name, boost::asio::readable_pipe stream, fs::path log_path,
                                    StderrTailHolder tail_or_null) {
  std::array<std::uint8_t, OUTPUT_READ_CHUNK> buffer;
  for (;;) {
    boost::system::error_code error;
    const std::size_t n = co_await stream.async_read_some(
        boost::asio::buffer(buffer), boost::asio::redirect_error(boost::asio::use_awaitable, error));
    // Any error other than end of output stops the copy and leaves a log line.
    if (error && !end_of_output(error)) {
      append_desktop_log(fmt::format("Backend {} capture stopped: {}", name, error.message()));
      co_return;
    }
    // End of output, or a read of zero bytes, ends the copy quietly.
    if (error || n == 0) co_return;
    append_to_file(log_path, buffer.data(), n);
    if (!tail_or_null) continue;
    // The tail's lock is taken once per chunk, after the file write, and released at the end of
    // each turn of the loop.
    auto lock = co_await tail_or_null->mutex.lock();
    append_to_tail(tail_or_null->bytes, buffer.data(), n);
  }
}

}  // namespace

awaitable<void> capture_backend_stderr(boost::asio::readable_pipe stream, fs::path log_path,
                                       StderrTailHolder stderr_tail) {
  // Returns the awaitable without being a coroutine itself. The name is a literal, so the
  // string_view stays valid inside the copy's frame.
  return copy_backend_output("stderr", std::move(stream), std::move(log_path), std::move(stderr_tail));
}

awaitable<void> capture_backend_stdout(boost::asio::readable_pipe stream, fs::path log_path) {
  return copy_backend_output("stdout", std::move(stream), std::move(log_path), nullptr);
}

awaitable<void> stop_backend_process(std::optional<os::ChildProcess>& child) {
  if (!child) co_return;
  // The loop waits for the child only when termination succeeded. Either way the optional is
  // reset, so it always ends empty.
  if (auto stopped = child->terminate(); stopped) {
    co_await child->wait();
  } else {
    append_desktop_log(fmt::format("Failed to stop backend process {}: {}", child->id(), stopped.error()));
  }
  child.reset();
}

}  // namespace kav
