// The URL opener with a recording stand-in for xdg-open first on PATH: what
// arrives is exactly the argument vector the opener was given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_opener.hpp"
#include "platform/os/url_opener.hpp"

namespace kav::os {
namespace {

using test::FakeOpener;

TEST_F(FakeOpener, HostileUrlsArriveAsExactlyOneArgument) {
  const std::vector<std::string> urls = {
      "https://example.test/a b?c=d&e=f",
      "http://example.test/\"quoted\" & 'single'",
      "https://example.test/$(touch /tmp/pwned);`id`|cat>x<y",
      "https://example.test/%20&&calc.exe ^& \" & \"",
      "mailto:someone@example.test?subject=a b&body=c",
      "tel:+47 123 45 678",
      "HTTPS://EXAMPLE.TEST/upper",
      "https://example.test/ünïcödé/日本",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    Status opened = open_url(url);
    // error() is read only when opening failed.
    EXPECT_TRUE(opened) << (opened ? "" : opened.error());
  }
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), urls.size());
  for (std::size_t i = 0; i < urls.size(); ++i) {
    // Each record pairs a count, expected to be 1, with the argument vector, expected to hold just
    // the URL.
    EXPECT_EQ(recorded[i].first, 1);
    EXPECT_EQ(recorded[i].second, std::vector<std::string>{urls[i]});
  }
}

// Disallowed schemes, an empty URL, text with no scheme before a colon, a leading space or dash,
// and control characters are all refused before the opener runs; the reason is matched as a
// substring of the error.
TEST_F(FakeOpener, OtherSchemesAreRefusedWithoutRunningTheOpener) {
  struct Row {
    const char* url;
    const char* reason;
  };
  // The scheme is compared without regard to case, so "JavaScript" is reported as "javascript"; a
  // leading "-" counts as no scheme, so nothing can be read as an option.
  const Row rows[] = {
      {"file:///etc/passwd", "the scheme \"file\" is not allowed"},
      {"javascript:alert(1)", "the scheme \"javascript\" is not allowed"},
      {"JavaScript:alert(1)", "the scheme \"javascript\" is not allowed"},
      {"smb://host/share", "the scheme \"smb\" is not allowed"},
      {"kavelund://open", "the scheme \"kavelund\" is not allowed"},
      {"ms-settings:", "the scheme \"ms-settings\" is not allowed"},
      {"", "the URL is empty"},
      {"no scheme at all", "the URL has no scheme"},
      {":nothing", "the URL has no scheme"},
      {" https://example.test", "the URL has no scheme"},
      {"-https://example.test", "the URL has no scheme"},
      {"--help", "the URL has no scheme"},
      {"https://example.test/\nsecond line", "control characters"},
      {"https://example.test/\ttab", "control characters"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    Status opened = open_url(row.url);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find(row.reason), std::string::npos) << opened.error();
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(FakeOpener, AFailingOpenerIsReported) {
  ::setenv("FAKE_OPENER_STATUS", "3", 1);
  Status opened = open_url("https://example.test/");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "xdg-open exited with status 3");
  EXPECT_EQ(calls().size(), 1u);
}

// PATH is pointed at a folder holding no xdg-open, so the opener cannot be found and says so.
TEST_F(FakeOpener, AMissingOpenerIsReported) {
  ::setenv("PATH", (folder_ / "empty").string().c_str(), 1);
  Status opened = open_url("https://example.test/");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "xdg-open was not found on PATH");
}

}  // namespace
}  // namespace kav::os
