// The one UTF-8 reading: which byte strings are well formed, and what the
// lossy decoding makes of those that are not.
#include <gtest/gtest.h>

#include <string>

#include "runtime/utf8.hpp"

namespace kav {
namespace {

using namespace std::string_literals;

TEST(Utf8, WellFormedTextPassesAndEachMaximalIllFormedSubpartBecomesOneReplacement) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string lossy;
    bool valid;
  };
  const Case cases[] = {
      {"", "", true},
      {"plain ascii", "plain ascii", true},
      {"nul \0 inside"s, "nul \0 inside"s, true},
      {"ok \xC3\xA9", "ok \xC3\xA9", true},
      {"\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9 \xF0\x9F\x98\x80", true},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
      {"\xED\x9F\xBF", "\xED\x9F\xBF", true},              // U+D7FF, below the surrogates
      {"\xEE\x80\x80", "\xEE\x80\x80", true},              // U+E000, above them
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", true},      // U+10FFFF, the last one
      {"\xFF", R, false},
      {"a\xFF" "b", "a" + R + "b", false},
      {"\xFF\xFE\xC3", R + R + R, false},                   // what the stand-in writes
      {"\x80", R, false},                                   // a continuation byte alone
      {"\xE2\x82", R, false},                               // truncated three-byte sequence
      {"a\xE2\x82z", "a" + R + "z", false},
      {"\xF0\x9F\x98" "x", R + "x", false},                 // truncated four-byte sequence
      {"\xED\xA0\x80", R + R + R, false},                   // a surrogate is not a character
      {"\xC0\xAF", R + R, false},                           // overlong two-byte form
      {"\xE0\x80\xAF", R + R + R, false},                   // overlong three-byte form
      {"\xF4\x90\x80\x80", R + R + R + R, false},           // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", R + R + R + R + R, false},   // five-byte form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_utf8_lossy(c.bytes), c.lossy);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
  }
}

}  // namespace
}  // namespace kav
