// Helpers for the supervisor's tests: temporary folders, environment changes
// undone at the end of a test, reserved loopback ports, invocations whose
// answer a test can wait for, and running a task on the shared run time to its
// end.
#pragma once

#include <utility>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include "platform/webview/invocation.hpp"
#include "run_to_end.hpp"
#include "runtime/runtime.hpp"

namespace kav::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A small file system (tmpfs of `bytes`) mounted on a new folder, unmounted at
// the end. Mounting needs root: check mounted() and skip otherwise.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::size_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  std::filesystem::path path() const { return folder_.path() / "mount"; }

 private:
  TempDir folder_;
  bool mounted_ = false;
};

// Sets or unsets variables for the lifetime of the object, then restores them.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  void remember(const std::string& name);
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A port of 127.0.0.1 held for the object's life by a socket that is bound
// and never listens: until a test's own server listens there, a connection is
// refused, and the system hands the port to nobody else who asks for a free
// one (a port merely found free could go to a server of another test running
// at the same time). The test's own servers may still listen on it, as they
// set SO_REUSEADDR (asio's acceptors, the stand-in, other_user.hpp).
class ReservedPort {
 public:
  ReservedPort();
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor holder_{context_};
  std::uint16_t port_ = 0;
};

// Polls `done` every 10 ms until it holds or `limit` passes; the final answer.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content, bool executable = false);
std::vector<std::string> read_lines(const std::filesystem::path& path);

// The desktop log's messages without their "[seconds] " prefix.
std::vector<std::string> desktop_log_messages();

struct Answer {
  bool ok = false;
  nlohmann::json payload;
};

// An invocation plus the future of its one answer.
struct PendingCall {
  wv::Invocation invocation;
  std::future<Answer> answer;
};
PendingCall make_call(std::string name, nlohmann::json args = nlohmann::json::object());


// True while a process with this id exists (zombies count as gone).
bool process_alive(long pid);

// Ids of live processes whose command line mentions `needle`.
std::vector<long> processes_mentioning(const std::string& needle);

}  // namespace kav::test
