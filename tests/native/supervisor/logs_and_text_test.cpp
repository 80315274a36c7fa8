// The desktop log's line format and the stderr tail's size.
#include <gtest/gtest.h>

#include <chrono>

#include "supervisor/backend_process.hpp"
#include "supervisor/sidecar_paths.hpp"
#include "supervisor/supervisor_logs.hpp"
#include "test_support.hpp"

namespace kav {
namespace {

TEST(StderrTail, KeepsExactlyTheNewestBytes) {
  std::vector<std::uint8_t> tail;
  std::vector<std::uint8_t> chunk(4096);
  std::size_t written = 0;
  while (written < 20000) {
    // The 20000 bytes go in 4096-byte chunks, so the last chunk is 3616 bytes and the tail has to
    // be trimmed across several appends.
    const std::size_t n = std::min<std::size_t>(chunk.size(), 20000 - written);
    // Byte values follow the absolute position modulo 251. Because 251 does not divide 4096, each
    // chunk starts at a different value, and an off-by-one trim shows up.
    for (std::size_t i = 0; i < n; ++i) chunk[i] = static_cast<std::uint8_t>((written + i) % 251);
    append_to_tail(tail, chunk.data(), n);
    written += n;
  }
  ASSERT_EQ(tail.size(), STDERR_TAIL_LIMIT);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // Entry i must be the byte written at position 20000 - STDERR_TAIL_LIMIT + i, the newest
    // STDERR_TAIL_LIMIT bytes in order.
    ASSERT_EQ(tail[i], (20000 - STDERR_TAIL_LIMIT + i) % 251) << "at " << i;
  }
}

TEST(DesktopLog, LinesCarryUnixSecondsAndTheMessageUnaltered) {
  test::TempDir temp;
  test::ScopedEnv env;
  // The log is written under LOCALAPPDATA, so pointing it at a temp folder keeps the test's log
  // apart.
  env.set("LOCALAPPDATA", temp.path().string());
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  append_desktop_log("first");
  append_desktop_log("two\nlines");
  const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const auto content = test::read_file(temp.path() / "Kavelund/logs/desktop-backend.log");
  long long first = 0, second = 0;
  char one[16] = {}, two[16] = {}, three[16] = {};
  // %15s stops at whitespace, so "two\nlines" is read as two words. All 5 conversions must succeed
  // for the expected line shape.
  ASSERT_EQ(std::sscanf(content.c_str(), "[%lld] %15s\n[%lld] %15s\n%15s", &first, one, &second, two, three), 5)
      << content;
  EXPECT_GE(first, before);
  EXPECT_LE(second, after);
  // The embedded newline is written as it is, and the continuation line gets no timestamp prefix.
  EXPECT_EQ(content, "[" + std::to_string(first) + "] first\n[" + std::to_string(second) + "] two\nlines\n");
}

TEST(AppendToFile, CreatesFoldersAndAppends) {
  test::TempDir temp;
  const auto path = temp.path() / "a/b/server.log";
  append_to_file(path, "abc", 3);
  // The length 2 writes the NUL byte as well, so appending must be byte-exact rather than stop at
  // a NUL.
  append_to_file(path, "\0d", 2);
  EXPECT_EQ(test::read_file(path), std::string("abc\0d", 5));
  // An unwritable place is ignored, not reported.
  append_to_file("/proc/kav-no-such-folder/x.log", "x", 1);
}

}  // namespace
}  // namespace kav
