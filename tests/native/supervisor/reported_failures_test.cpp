// Failures around the server process that must reach the desktop log (or,
// with no log to write to, standard error) rather than vanish.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "boot_fixture.hpp"
#include "supervisor/backend_process.hpp"
#include "supervisor/boot_loop.hpp"

namespace kav {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ReportedFailures : public test::BootFixture {};

// The whole process acts as another user until the end of the scope (glibc
// changes the ids of every thread); the saved id lets it return.
class ActingAsAnotherUser {
 public:
  ActingAsAnotherUser() : acting_(::setresuid(65534, 65534, 0) == 0) {}
  ~ActingAsAnotherUser() {
    if (acting_) (void)::setresuid(0, 0, 0);
  }
  bool acting() const { return acting_; }

 private:
  bool acting_;
};

TEST_F(ReportedFailures, ABlockedLogFolderIsSaidAndTheServerStillStarts) {
  ship_fake_launcher();
  const fs::path logs = local_ / "Kavelund" / "logs";
  test::write_file(logs, "a file where the log folder belongs");
  auto handle = make_handle(10s);
  testing::internal::CaptureStderr();
  const auto spawned = test::run_to_end(spawn_backend_process(handle));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(spawned);
  EXPECT_NE(said.find("] Failed to create backend log folder " + logs.string() + ": Not a directory\n"),
            std::string::npos)
      << said;
  test::run_to_end(stop_backend_on_exit(handle));
}

TEST_F(ReportedFailures, AStopTheSystemRefusesIsLoggedWithItsError) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ship_fake_launcher();
  auto handle = make_handle(10s);
  ASSERT_TRUE(test::run_to_end(spawn_backend_process(handle)));
  const long pid = held_child_id(handle);
  // The other user may write the log line: it keeps our groups, so the
  // group's bits are the ones that count.
  const fs::path logs = local_ / "Kavelund/logs";
  for (const fs::path& folder : {temp_.path(), local_, logs.parent_path(), logs}) {
    fs::permissions(folder, fs::perms::group_exec, fs::perm_options::add);
  }
  fs::permissions(logs / "desktop-backend.log", fs::perms::group_write, fs::perm_options::add);
  {
    ActingAsAnotherUser other;
    ASSERT_TRUE(other.acting());
    test::run_to_end(stop_backend_on_exit(handle));
  }
  EXPECT_TRUE(test::process_alive(pid));
  EXPECT_EQ(log().back(), "Failed to stop backend process " + std::to_string(pid) + ": Operation not permitted");
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid); }, 10s));
}

TEST_F(ReportedFailures, AReadErrorEndsTheOutputCaptureWithALogLine) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // A pipe's write end fails every read.
  boost::asio::readable_pipe unreadable(runtime::executor(), ends[1]);
  test::run_to_end(capture_backend_stdout(std::move(unreadable), temp_.path() / "server.log"));
  ::close(ends[0]);
  EXPECT_EQ(log(), std::vector<std::string>{"Backend stdout capture stopped: Bad file descriptor"});
}

}  // namespace
}  // namespace kav
