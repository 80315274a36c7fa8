// Linux child processes: fork and exec on a launcher thread that lives as
// long as the program, pipes, and a pidfd so the end of the process can be
// awaited on the run time without a thread per child.
//
// The child is tied to the program's life: it asks for SIGKILL when its
// parent goes (PR_SET_PDEATHSIG). The kernel sends that signal when the
// *thread* that forked ends, not the process, so every fork happens on one
// thread that is never joined and ends only with the program.
#include "platform/os/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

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

// What the forked child needs, all prepared before the fork: between fork
// and exec the child of a multi-threaded program may only make system calls.
struct ExecPlan {
  const char* program;
  char* const* argv;
  const char* working_dir;  // null: the parent's
  int out_fd;
  int err_fd;
};

struct Started {
  pid_t pid = -1;
  int error = 0;  // errno of the failed step, 0 on success
};

// Runs in the forked child; never returns. A failure before the exec is
// written to `report_fd` as its errno (the exec closes that descriptor, so
// the parent reads nothing when it succeeds).
[[noreturn]] void exec_in_child(const ExecPlan& plan, pid_t parent, int report_fd) {
  auto fail = [report_fd](int error) {
    (void)!::write(report_fd, &error, sizeof error);
    ::_exit(127);
  };
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(errno);
  // A parent that ended before the line above took effect sends no signal.
  if (::getppid() != parent) ::_exit(127);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);  // the launcher's mask is not the server's
  if (::dup2(plan.out_fd, STDOUT_FILENO) < 0 || ::dup2(plan.err_fd, STDERR_FILENO) < 0) fail(errno);
  if (plan.working_dir != nullptr && ::chdir(plan.working_dir) != 0) fail(errno);
  // Nothing of ours beyond the three standard streams reaches the child.
  if (report_fd > 3) ::syscall(SYS_close_range, 3u, static_cast<unsigned>(report_fd - 1), 0u);
  ::syscall(SYS_close_range, static_cast<unsigned>(report_fd + 1), ~0u, 0u);
  ::execve(plan.program, plan.argv, environ);
  fail(errno);
  ::_exit(127);
}

Started fork_and_exec(const ExecPlan& plan) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
  Fd report_read(report[0]), report_write(report[1]);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return {-1, errno};
  if (pid == 0) exec_in_child(plan, parent, report_write.fd);
  report_write.reset();
  int child_error = 0;
  ssize_t n;
  do {
    n = ::read(report_read.fd, &child_error, sizeof child_error);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof child_error)) return {pid, 0};
  ::waitpid(pid, nullptr, 0);
  return {-1, child_error};
}

// The one thread that forks. The parent-death signal follows the thread that
// forked, so it must be one that lives as long as the program: started on
// first use, never joined, it ends only when the process does.
class Launcher {
 public:
  static Launcher& instance() {
    static auto* launcher = new Launcher();  // leaked on purpose, like its thread
    return *launcher;
  }

  Started start(const ExecPlan& plan) {
    std::packaged_task<Started()> job([&plan] { return fork_and_exec(plan); });
    std::future<Started> done = job.get_future();
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(&job);
    }
    wake_.notify_one();
    return done.get();
  }

 private:
  Launcher() { std::thread([this] { serve(); }).detach(); }

  [[noreturn]] void serve() {
    for (;;) {
      std::packaged_task<Started()>* job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = jobs_.front();
        jobs_.pop_front();
      }
      (*job)();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<Started()>*> jobs_;
};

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

  std::vector<std::string> argv_storage;
  argv_storage.reserve(spec.arguments.size() + 1);
  argv_storage.push_back(spec.program.string());
  for (const auto& argument : spec.arguments) argv_storage.push_back(argument);
  std::vector<char*> argv;
  for (auto& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string working_dir = spec.working_dir.string();

  const ExecPlan plan{argv_storage[0].c_str(), argv.data(), working_dir.empty() ? nullptr : working_dir.c_str(),
                      out_write.fd, err_write.fd};
  const Started started = Launcher::instance().start(plan);
  if (started.error != 0) return error_text(system_error_text(started.error));
  const pid_t pid = started.pid;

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

// Always tied: a child whose parent-death signal is refused fails its start.
const std::optional<std::string>& ChildProcess::untied_reason() const {
  static const std::optional<std::string> tied;
  return tied;
}

}  // namespace kav::os
