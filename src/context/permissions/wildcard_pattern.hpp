#pragma once
// Wildcard patterns that a grant holds against window and webview labels.
// Syntax: `*` and `**` match any run of characters, `?` one character,
// `[a-z]` a character class (`[!...]` or `[^...]` negated), `\x` a literal x.
// A malformed pattern (an unclosed class, a trailing backslash) is rejected
// when compiled, so a built pattern always matches deterministically.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/expected.hpp"

namespace kav::permissions {

class WildcardPattern {
 public:
  // Compiles `text`; answers the pattern or the reason it is malformed.
  static Expected<WildcardPattern> compile(std::string_view text);

  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

  friend bool operator==(const WildcardPattern& a, const WildcardPattern& b) {
    return a.text_ == b.text_;
  }

 private:
  struct Range {
    unsigned char low;
    unsigned char high;
  };
  struct Token {
    enum class Kind { literal, any_one, any_run, char_class } kind;
    unsigned char literal = 0;
    bool negated = false;
    std::vector<Range> ranges;
  };

  bool token_accepts(const Token& token, unsigned char c) const;

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace kav::permissions
