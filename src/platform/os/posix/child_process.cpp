// Linux child processes: posix_spawn (errors of the start, the working folder
// included, come back as its result), pipes and a pidfd so the end of the
// process can be awaited on the run time without a thread per child.
#include "platform/os/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

extern char** environ;

namespace kav::os {
namespace {

// Called through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage for C++.
int open_pidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int send_signal_to_pidfd(int pidfd, int sig) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}

std::string system_error_text(int code) { return std::system_category().message(code); }

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int value) : fd(value) {}
  Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int release() { return std::exchange(fd, -1); }
};

std::uint32_t exit_code_from(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return static_cast<std::uint32_t>(info.si_status);
  return 128u + static_cast<std::uint32_t>(info.si_status);
}

}  // namespace

struct ChildProcess::State {
  pid_t pid = -1;
  Fd pidfd;
  bool reaped = false;
  std::uint32_t exit_code = 0;
  std::optional<boost::asio::readable_pipe> out;
  std::optional<boost::asio::readable_pipe> err;

  // Reaps the process without waiting; true once it has ended.
  Expected<bool> poll() {
    if (reaped) return true;
    siginfo_t info{};
    const int rc = pidfd.fd >= 0 ? ::waitid(P_PIDFD, pidfd.fd, &info, WEXITED | WNOHANG)
                                 : ::waitid(P_PID, pid, &info, WEXITED | WNOHANG);
    if (rc != 0) return error_text(system_error_text(errno));
    if (info.si_pid == 0) return false;
    reaped = true;
    exit_code = exit_code_from(info);
    return true;
  }
};

Expected<ChildProcess> ChildProcess::spawn(const SpawnSpec& spec) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return error_text(system_error_text(errno));
  Fd out_read(out_pipe[0]), out_write(out_pipe[1]);
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return error_text(system_error_text(errno));
  Fd err_read(err_pipe[0]), err_write(err_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.fd, STDERR_FILENO);
  if (!spec.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, spec.working_dir.c_str());
  }
  // Nothing of ours beyond the three standard streams reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  std::vector<std::string> argv_storage;
  argv_storage.reserve(spec.arguments.size() + 1);
  argv_storage.push_back(spec.program.string());
  for (const auto& argument : spec.arguments) argv_storage.push_back(argument);
  std::vector<char*> argv;
  for (auto& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argv_storage[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return error_text(system_error_text(rc));

  auto state = std::make_unique<State>();
  state->pid = pid;
  const int pidfd = open_pidfd(pid);
  if (pidfd >= 0) {
    ::fcntl(pidfd, F_SETFD, FD_CLOEXEC);
    state->pidfd = Fd(pidfd);
  }
  out_write.reset();
  err_write.reset();
  state->out.emplace(runtime::executor(), out_read.release());
  state->err.emplace(runtime::executor(), err_read.release());
  return ChildProcess(std::move(state));
}

ChildProcess::ChildProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;

ChildProcess::~ChildProcess() {
  if (!state_ || state_->reaped) return;
  // Released while it may still run: it is not stopped, but someone must reap
  // it when it ends, or it stays a zombie for the rest of the run.
  if (state_->pidfd.fd < 0) return;
  runtime::spawn_detached([](std::shared_ptr<State> state) -> awaitable<void> {
    boost::asio::posix::stream_descriptor ready(runtime::executor(), state->pidfd.release());
    boost::system::error_code ec;
    co_await ready.async_wait(boost::asio::posix::descriptor_base::wait_read,
                              boost::asio::redirect_error(boost::asio::use_awaitable, ec));
    siginfo_t info{};
    ::waitid(P_PIDFD, ready.native_handle(), &info, WEXITED | WNOHANG);
  }(std::shared_ptr<State>(std::move(state_))));
}

std::optional<boost::asio::readable_pipe> ChildProcess::take_stdout() {
  return std::exchange(state_->out, std::nullopt);
}

std::optional<boost::asio::readable_pipe> ChildProcess::take_stderr() {
  return std::exchange(state_->err, std::nullopt);
}

ExitPoll ChildProcess::try_wait() {
  auto ended = state_->poll();
  if (!ended) return ExitPoll{ExitPoll::Kind::QueryFailed, 0, ended.error()};
  if (!*ended) return ExitPoll{};
  return ExitPoll{ExitPoll::Kind::Exited, state_->exit_code, {}};
}

Status ChildProcess::terminate() {
  if (state_->reaped) return ok();
  const int rc = state_->pidfd.fd >= 0 ? send_signal_to_pidfd(state_->pidfd.fd, SIGKILL)
                                       : ::kill(state_->pid, SIGKILL);
  if (rc != 0 && errno != ESRCH) return error_text(system_error_text(errno));
  return ok();
}

awaitable<void> ChildProcess::wait() {
  State& state = *state_;
  if (state.reaped) co_return;
  if (state.pidfd.fd >= 0) {
    // A pidfd turns readable when the process ends; wait on a copy so the
    // handle keeps its own descriptor.
    const int copy = ::fcntl(state.pidfd.fd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) {
      boost::asio::posix::stream_descriptor ready(runtime::executor(), copy);
      boost::system::error_code ec;
      co_await ready.async_wait(boost::asio::posix::descriptor_base::wait_read,
                                boost::asio::redirect_error(boost::asio::use_awaitable, ec));
    }
  }
  // Without a pidfd (or after it fired) reap by polling; bounded only by the
  // process's end, as the caller asked to wait for it.
  boost::asio::steady_timer timer(runtime::executor());
  for (;;) {
    auto ended = state.poll();
    if (!ended || *ended) co_return;
    timer.expires_after(std::chrono::milliseconds(5));
    co_await timer.async_wait(boost::asio::use_awaitable);
  }
}

long ChildProcess::id() const { return static_cast<long>(state_->pid); }

}  // namespace kav::os
