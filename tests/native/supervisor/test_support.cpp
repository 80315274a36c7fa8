/*
 * Implements the supervisor tests' helpers: folders and environment changes that undo themselves
 * in destructors, a loopback port held by a bound acceptor, polling, file reading and writing, the
 * desktop log read back as bare messages, invocations whose answer arrives on a future, and
 * process checks through /proc. Each scoped helper records at construction what its destructor
 * must undo, so a test only has to keep the object alive for the scope it needs.
 */
#include "test_support.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "supervisor/sidecar_paths.hpp"

namespace kav::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable string
  // and path_ is taken from it only after the call.
  std::string pattern = (fs::temp_directory_path() / "kav-supervisor-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ignored);
}

SmallFileSystem::SmallFileSystem(std::size_t bytes) {
  // path() lies inside folder_, which is built before this body runs, so the mount point exists
  // before mount is tried; a failed mount only leaves mounted_ false.
  fs::create_directories(path());
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH detaches the mount at once even if a file on it is still open.
  if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
}

void ScopedEnv::remember(const std::string& name) {
  for (const auto& entry : saved_) {
    // Only the first change of a name is remembered, so the destructor restores the value from
    // before this object touched it, however often it was set or unset since.
    if (entry.first == name) return;
  }
  const char* old = std::getenv(name.c_str());
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
  // Each remembered name appears once, so every variable goes back to its first saved value, or is
  // unset if it had none.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      ::unsetenv(it->first.c_str());
    }
  }
}

// Binding port 0 lets the system pick a free port, read back from local_endpoint; the acceptor is
// never told to listen.
ReservedPort::ReservedPort() {
  holder_.open(boost::asio::ip::tcp::v4());
  holder_.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
  holder_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
  port_ = holder_.local_endpoint().port();
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last check after the deadline, so a condition that became true during the final sleep
  // still counts.
  return done();
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened yields nothing to copy, so the result is an empty string, not an
  // exception.
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, const std::string& content, bool executable) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the permissions below apply to
  // the complete file (owner rwx, group and others r-x).
  std::ofstream(path, std::ios::binary) << content;
  if (executable) {
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> desktop_log_messages() {
  std::vector<std::string> messages;
  for (auto& line : read_lines(desktop_log_path())) {
    const auto space = line.find("] ");
    // Only lines starting with "[" lose everything up to the first "] "; for example "[1.5]
    // Staging done" becomes "Staging done", while other lines are kept whole.
    messages.push_back(line.rfind('[', 0) == 0 && space != std::string::npos ? line.substr(space + 2) : line);
  }
  return messages;
}

PendingCall make_call(std::string name, nlohmann::json args) {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  // The callback fulfils the shared promise, so the future in PendingCall receives the first
  // answer; a second answer would make set_value throw.
  auto channel = std::make_shared<wv::AnswerChannel>(
      name, [promise](bool ok, nlohmann::json payload) { promise->set_value(Answer{ok, std::move(payload)}); });
  return PendingCall{wv::Invocation(std::move(name), std::move(args), "main", std::move(channel)),
                     std::move(future)};
}

bool process_alive(long pid) {
  // Signal 0 only checks that the process exists and may be signalled; any failure counts as gone.
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  // A zombie has ended; only its entry waits to be reaped.
  const auto stat = read_file(fs::path("/proc") / std::to_string(pid) / "stat");
  const auto close = stat.rfind(')');
  // The state letter sits two characters after the last ')', since the command name in parentheses
  // may itself contain ')'; for "42 (a) b) Z 1" that is Z. An empty or short stat counts as alive.
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

std::vector<long> processes_mentioning(const std::string& needle) {
  std::vector<long> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const auto name = entry.path().filename().string();
    // Only all-digit entries under /proc are processes; the error_code overload turns an
    // unreadable /proc into an empty list.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto cmdline = read_file(entry.path() / "cmdline");
    // Arguments in cmdline are separated by NUL bytes, which std::string keeps, so the needle is
    // matched against the whole command line.
    if (cmdline.find(needle) != std::string::npos && process_alive(std::stol(name))) {
      found.push_back(std::stol(name));
    }
  }
  return found;
}

}  // namespace kav::test
