// The single-instance slot when another user's process holds its name: a
// later copy must not hand its arguments to it.
#include <gtest/gtest.h>

#include "other_user.hpp"
#include "platform/webview/single_instance_channel.hpp"

namespace kav::wv {
namespace {

TEST(SingleInstance, AnotherUsersListenerGetsNothingAndWeRunOn) {
  if (!test::OtherUserProcess::possible()) GTEST_SKIP() << "needs root to start another user's process";
  const std::string identifier = "org.kavelund.test-" + std::to_string(::getpid());
  // The name our slot uses (identifier, "-si-", our uid), taken first by them.
  const std::string name = identifier + "-si-" + std::to_string(::getuid());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

  // Their listener passes on whatever a connection sends it.
  test::OtherUserProcess squatter([address, length](int ready_fd, int report_fd) -> int {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) return 91;
    (void)::write(ready_fd, "r", 1);
    const int client = ::accept(fd, nullptr, nullptr);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(client, buffer, sizeof buffer)) > 0) (void)::write(report_fd, buffer, static_cast<size_t>(n));
    return 0;
  });
  ASSERT_TRUE(squatter.ready());

  bool handed = false;
  auto role = claim_single_instance(identifier, {"--private-argument"}, "/home/someone",
                                    [&](std::vector<std::string>, std::string) { handed = true; });
  ASSERT_TRUE(role) << role.error();
  EXPECT_EQ(*role, InstanceRole::Primary);
  EXPECT_EQ(squatter.report(), "");
  EXPECT_FALSE(handed);
}

}  // namespace
}  // namespace kav::wv
