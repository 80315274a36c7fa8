/*
 * Table tests for WildcardPattern. Each row must compile, then gives the expected match for one
 * label. A second test feeds malformed patterns that must fail with an error containing the
 * pattern text.
 */
#include <gtest/gtest.h>

#include "context/permissions/wildcard_pattern.hpp"

namespace kav::permissions {
namespace {

TEST(WildcardPattern, MatchesLabels) {
  struct Row {
    const char* pattern;
    const char* label;
    bool matches;
  };
  // The rows pin these rules: matching is case-sensitive and covers the whole label, and '*'
  // matches the empty label and crosses '/'. '?' takes exactly one character, brackets take ranges
  // with '!' or '^' negation, a backslash makes the next character literal, and a ']' right after
  // '[' is a member.
  const Row rows[] = {
      {"main", "main", true},      {"main", "Main", false},    {"main", "main2", false},
      {"main", "mai", false},      {"main", "", false},        {"*", "", true},
      {"*", "anything/at all", true}, {"**", "a/b/c", true},   {"m*n", "main", true},
      {"m*n", "mainx", false},     {"ma?n", "main", true},     {"ma?n", "man", false},
      {"[a-c]x", "bx", true},      {"[a-c]x", "dx", false},    {"[!a-c]x", "dx", true},
      {"[^a-c]x", "ax", false},    {"a\\*", "a*", true},       {"a\\*", "ab", false},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"[]]", "]", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " ~ " + row.label);
    auto pattern = WildcardPattern::compile(row.pattern);
    ASSERT_TRUE(pattern) << pattern.error();
    EXPECT_EQ(pattern->matches(row.label), row.matches);
  }
}

TEST(WildcardPattern, MalformedPatternsAreRejected) {
  // Each text is unclosed, ends in a lone backslash, or has a range whose end sorts before its
  // start.
  for (const char* text : {"ma[in", "[", "[!", "main\\", "[z-a]"}) {
    SCOPED_TRACE(text);
    auto pattern = WildcardPattern::compile(text);
    ASSERT_FALSE(pattern);
    EXPECT_NE(pattern.error().find(text), std::string::npos);
  }
}

}  // namespace
}  // namespace kav::permissions
