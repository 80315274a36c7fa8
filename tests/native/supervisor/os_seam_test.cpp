// The operating-system functions the supervisor trusts: the file copy, and
// the owner of a loopback listener of another user.
#include <gtest/gtest.h>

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
  ASSERT_TRUE(os::copy_file_replacing(source, temp.path() / "copy"));
  EXPECT_EQ(read_file(temp.path() / "copy"), "#!/bin/sh\n");
  EXPECT_EQ(fs::status(temp.path() / "copy").permissions(), fs::status(source).permissions());
  EXPECT_EQ(os::copy_file_replacing(temp.path() / "missing", temp.path() / "copy").error(),
            "No such file or directory");
}

TEST(LoopbackListenerOwner, TellsNobodyUsAndAnotherUserApart) {
  const std::uint16_t port = test::free_port();
  EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::None);
  {
    test::LoopbackHttpServer ours([](const std::string&) { return test::CannedReply{}; }, port);
    EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::CurrentUser);
  }
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  test::OtherUserProcess theirs(test::healthy_http_server(port));
  ASSERT_TRUE(theirs.ready());
  EXPECT_EQ(os::loopback_listener_owner(port), os::ListenerOwner::OtherUser);
}

}  // namespace
}  // namespace kav
