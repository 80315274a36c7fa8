// Windows child processes: CreateProcessW with no console window, standard
// output and error through named pipes opened for overlapped reads (anonymous
// pipes cannot be read asynchronously), only the three standard handles
// inherited, and the end of the process awaited through the run time's wait
// on the process handle, never by blocking a worker. Every child is put in
// one job object that kills its processes when closed; its only handle is
// ours, so the system closes it when this program ends, however it ends.
#include "platform/os/child_process.hpp"

#include <atomic>
#include <cstdio>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/windows/object_handle.hpp>

#include "platform/os/windows/command_line.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace kav::os {
namespace {

using win::Handle;

constexpr DWORD kPipeBufferBytes = 64 * 1024;

struct Pipe {
  Handle read;   // ours: overlapped, not inherited
  Handle write;  // the child's: inheritable
};

Expected<Pipe> make_output_pipe() {
  static std::atomic<unsigned> counter{0};
  wchar_t name[96];
  std::swprintf(name, 96, L"\\\\.\\pipe\\kavelund-%lu-%u", ::GetCurrentProcessId(), counter.fetch_add(1));
  Pipe pipe;
  pipe.read = Handle(::CreateNamedPipeW(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBufferBytes,
                                        kPipeBufferBytes, 0, nullptr));
  if (!pipe.read) return error_text(win::last_error_text());
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  pipe.write = Handle(::CreateFileW(name, GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!pipe.write) return error_text(win::last_error_text());
  return pipe;
}

// An inheritable copy of our standard input, or none when we have none.
Handle inheritable_stdin() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return {};
  HANDLE copy = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), input, ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return {};
  }
  return Handle(copy);
}

// Restricts inheritance to `handles`; other inheritable handles of this
// process (another child's pipe ends) must not leak into the child.
class HandleList {
 public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ok_ = ::InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
          ::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                      handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~HandleList() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return ok_ ? list_ : nullptr; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ok_ = false;
};

struct ChildrenJob {
  HANDLE handle = nullptr;  // null when the system refused one
  std::string error;        // then why
};

// The job of this program's children, created on first use and never closed
// by us.
const ChildrenJob& children_job() {
  static const ChildrenJob job = [] {
    HANDLE created = ::CreateJobObjectW(nullptr, nullptr);  // not inheritable: no child keeps it open
    if (created == nullptr) return ChildrenJob{nullptr, "CreateJobObject: " + win::last_error_text()};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      ChildrenJob refused{nullptr, "SetInformationJobObject: " + win::last_error_text()};
      ::CloseHandle(created);
      return refused;
    }
    return ChildrenJob{created, {}};
  }();
  return job;
}

}  // namespace

struct ChildProcess::State {
  Handle process;
  DWORD pid = 0;
  std::optional<std::string> untied;
  std::optional<boost::asio::readable_pipe> out;
  std::optional<boost::asio::readable_pipe> err;

  bool ended() const { return ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; }
};

Expected<ChildProcess> ChildProcess::spawn(const SpawnSpec& spec) {
  auto out = make_output_pipe();
  if (!out) return error_text(out.error());
  auto err = make_output_pipe();
  if (!err) return error_text(err.error());
  Handle input = inheritable_stdin();

  std::vector<std::wstring> arguments;
  arguments.reserve(spec.arguments.size());
  for (const auto& argument : spec.arguments) arguments.push_back(win::widen(argument));
  const std::wstring program = spec.program.wstring();
  std::wstring command_line = win::build_command_line(program, arguments);

  std::vector<HANDLE> inherited{out->write.get(), err->write.get()};
  if (input) inherited.push_back(input.get());
  HandleList handle_list(inherited);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = out->write.get();
  startup.StartupInfo.hStdError = err->write.get();
  startup.lpAttributeList = handle_list.get();
  // Suspended until it is in the job, so nothing it starts escapes the job.
  DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED;
  if (startup.lpAttributeList != nullptr) flags |= EXTENDED_STARTUPINFO_PRESENT;

  const std::wstring folder = spec.working_dir.wstring();
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &info)) {
    return error_text(win::last_error_text());
  }
  Handle process(info.hProcess);
  Handle thread(info.hThread);
  // A system that refuses the job (an old one, inside a job of its own that
  // forbids nesting) still gets its server, untied, and the caller is told.
  std::optional<std::string> untied;
  if (const ChildrenJob& job = children_job(); job.handle == nullptr) {
    untied = job.error;
  } else if (!::AssignProcessToJobObject(job.handle, process.get())) {
    untied = "AssignProcessToJobObject: " + win::last_error_text();
  }
  // A child that cannot be resumed would never run: it is no start.
  if (::ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
    const std::string error = "ResumeThread: " + win::last_error_text();
    ::TerminateProcess(process.get(), 1);
    return error_text(error);
  }
  thread.reset();

  auto state = std::make_unique<State>();
  state->process = std::move(process);
  state->pid = info.dwProcessId;
  state->untied = std::move(untied);
  // Our copies of the child's ends go now, so the reads see the end of the
  // streams when the child (and whatever it passed them to) is gone.
  out->write.reset();
  err->write.reset();
  state->out.emplace(runtime::executor(), out->read.release());
  state->err.emplace(runtime::executor(), err->read.release());
  return ChildProcess(std::move(state));
}

ChildProcess::ChildProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
// Releasing the handle leaves the process running; Windows keeps no zombie.
ChildProcess::~ChildProcess() = default;

std::optional<boost::asio::readable_pipe> ChildProcess::take_stdout() {
  return std::exchange(state_->out, std::nullopt);
}

std::optional<boost::asio::readable_pipe> ChildProcess::take_stderr() {
  return std::exchange(state_->err, std::nullopt);
}

const std::optional<std::string>& ChildProcess::untied_reason() const { return state_->untied; }

ExitPoll ChildProcess::try_wait() {
  const DWORD waited = ::WaitForSingleObject(state_->process.get(), 0);
  if (waited == WAIT_TIMEOUT) return ExitPoll{};
  if (waited != WAIT_OBJECT_0) return ExitPoll{ExitPoll::Kind::QueryFailed, 0, win::last_error_text()};
  DWORD code = 0;
  if (!::GetExitCodeProcess(state_->process.get(), &code)) {
    return ExitPoll{ExitPoll::Kind::QueryFailed, 0, win::last_error_text()};
  }
  return ExitPoll{ExitPoll::Kind::Exited, static_cast<std::uint32_t>(code), {}};
}

Status ChildProcess::terminate() {
  if (::TerminateProcess(state_->process.get(), 1)) return ok();
  const DWORD error = ::GetLastError();
  // Terminating a process that has just ended is refused; it counts as done.
  if (state_->ended()) return ok();
  return error_text(win::error_text_of(error));
}

awaitable<void> ChildProcess::wait() {
  if (state_->ended()) co_return;
  // Waits on a copy, so the handle keeps its own.
  HANDLE copy = nullptr;
  if (::DuplicateHandle(::GetCurrentProcess(), state_->process.get(), ::GetCurrentProcess(), &copy, SYNCHRONIZE,
                        FALSE, 0)) {
    boost::asio::windows::object_handle ended(runtime::executor(), copy);
    boost::system::error_code ec;
    co_await ended.async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, ec));
    if (!ec) co_return;
  }
  // Without a copy to wait on, poll; bounded only by the process's end, as
  // the caller asked to wait for it.
  boost::asio::steady_timer timer(runtime::executor());
  while (!state_->ended()) {
    timer.expires_after(std::chrono::milliseconds(5));
    co_await timer.async_wait(boost::asio::use_awaitable);
  }
}

long ChildProcess::id() const { return static_cast<long>(state_->pid); }

}  // namespace kav::os
