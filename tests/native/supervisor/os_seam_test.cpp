// The operating-system functions the supervisor trusts: the file copy, the
// owner of a loopback listener of another user, and a child that ends with
// the program that started it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "loopback_http_server.hpp"
#include "other_user.hpp"
#include "platform/os/files.hpp"
#include "platform/os/loopback_listener.hpp"
#include "test_support.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

TEST(CopyFileReplacing, CopiesBytesAndPermissionsOverAnOldFile) {
  test::TempDir temp;
  const fs::path source = temp.path() / "java";
  write_file(source, "#!/bin/sh\n", /*executable=*/true);
  write_file(temp.path() / "copy", "older and longer content");
  // The copy replaces a longer file, and the read-back must equal the source exactly, so none of
  // the older content may remain.
  ASSERT_TRUE(os::copy_file_replacing(source, temp.path() / "copy"));
  EXPECT_EQ(read_file(temp.path() / "copy"), "#!/bin/sh\n");
  // Permissions, including the executable bit set on the source, must be copied too.
  EXPECT_EQ(fs::status(temp.path() / "copy").permissions(), fs::status(source).permissions());
  // A missing source yields an error whose text is the system's "No such file or directory".
  EXPECT_EQ(os::copy_file_replacing(temp.path() / "missing", temp.path() / "copy").error(),
            "No such file or directory");
}

TEST(LoopbackListenerOwner, TellsNobodyUsAndAnotherUserApart) {
  const test::ReservedPort reserved;
  const std::uint16_t port = reserved.port();
  // With nothing bound, the port has no owner.
  EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::None);
  {
    // Our server lives only in this scope, so the port is free again before the other user's
    // server binds it.
    test::LoopbackHttpServer ours([](const std::string&) { return test::CannedReply{}; }, port);
    EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::CurrentUser);
  }
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  for (const auto loopback : {test::Loopback::V4, test::Loopback::V6}) {
    SCOPED_TRACE(loopback == test::Loopback::V4 ? "theirs on 127.0.0.1" : "theirs on ::1 only");
    test::OtherUserProcess theirs(test::healthy_http_server(port, loopback));
    ASSERT_TRUE(theirs.ready());
    EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::OtherUser);
  }
}

// 'Z' for a zombie, 0 when the process is gone, else its state letter.
char process_state(pid_t pid) {
  // The state letter follows ") " after the command name. rfind is used because the name itself
  // may contain ')'.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const std::size_t close_paren = line.rfind(')');
  // An empty or short line gives 0, the same as a process that is gone.
  return close_paren == std::string::npos || close_paren + 2 >= line.size() ? 0 : line[close_paren + 2];
}

bool running(pid_t pid) {
  const char state = process_state(pid);
  // A zombie has ended but not been reaped, so it does not count as running.
  return state != 0 && state != 'Z';
}

TEST(ChildProcess, OutlivesTheThreadThatStartedItButNotTheProgram) {
  // The orphaned child comes to us, so we can reap it and see it go.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  // The shell starts the program in the background. Two process ids are then read from the output:
  // the program's, then its child's.
  FILE* out = ::popen((std::string(KAV_SPAWN_AND_WAIT) + " /bin/sleep 60 & echo $!").c_str(), "r");
  ASSERT_NE(out, nullptr);
  long program = 0;
  long child = 0;
  ASSERT_EQ(std::fscanf(out, "%ld %ld", &program, &child), 2);
  ::pclose(out);

  // After 300 ms the child must still be running.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(running(static_cast<pid_t>(child))) << "the child ended with the thread that started it";

  // The program is killed outright, and the child's state is polled every 20 ms for up to 5 s.
  ASSERT_EQ(::kill(static_cast<pid_t>(program), SIGKILL), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (running(static_cast<pid_t>(child)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool gone = !running(static_cast<pid_t>(child));
  // A child that survived is killed, so it does not outlive the test.
  if (!gone) ::kill(static_cast<pid_t>(child), SIGKILL);
  // As subreaper this process inherits the orphaned child, so every exited child is reaped without
  // blocking, and no zombie is left behind.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  EXPECT_TRUE(gone) << "the child outlived the program that started it by 5 s";
}

}  // namespace
}  // namespace kav
