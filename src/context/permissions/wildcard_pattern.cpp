/*
 * Compiles glob-style text into tokens and matches whole labels against them byte by byte.
 * Supported tokens are literal bytes, '?', runs of '*', bracket classes with ranges and '!' or '^'
 * negation, and backslash escapes. A label matches only if all tokens are used up; there is no
 * partial match. Lone trailing backslashes, reversed ranges and unclosed classes make compile
 * return an error.
 */
#include "context/permissions/wildcard_pattern.hpp"

namespace kav::permissions {

Expected<WildcardPattern> WildcardPattern::compile(std::string_view text) {
  WildcardPattern pattern;
  pattern.text_ = std::string(text);
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    Token token{};
    if (c == '*') {
      token.kind = Token::Kind::any_run;
      while (i < text.size() && text[i] == '*') ++i;  // `*` and `**` alike
      pattern.tokens_.push_back(token);
      continue;
    }
    if (c == '?') {
      token.kind = Token::Kind::any_one;
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) {
        return error_text(std::string("pattern `") + std::string(text) + "` ends with a lone backslash");
      }
      token.kind = Token::Kind::literal;
      // An escaped character is always a literal, so "\*" matches only '*' and "\?" matches only
      // '?'.
      token.literal = static_cast<unsigned char>(text[i + 1]);
      i += 2;
    } else if (c == '[') {
      token.kind = Token::Kind::char_class;
      std::size_t j = i + 1;
      if (j < text.size() && (text[j] == '!' || text[j] == '^')) {
        token.negated = true;
        ++j;
      }
      bool closed = false;
      bool first = true;
      while (j < text.size()) {
        unsigned char low = static_cast<unsigned char>(text[j]);
        // A ']' right after '[' or the negation mark counts as a member, so "[]a]" matches ']' or
        // 'a'.
        if (low == ']' && !first) {
          closed = true;
          ++j;
          break;
        }
        first = false;
        unsigned char high = low;
        // A '-' forms a range only when the character after it exists and is not ']'. So "[a-]"
        // holds 'a' and '-' as single members.
        if (j + 2 < text.size() && text[j + 1] == '-' && text[j + 2] != ']') {
          high = static_cast<unsigned char>(text[j + 2]);
          if (high < low) {
            return error_text(std::string("pattern `") + std::string(text) + "` has a reversed range");
          }
          j += 3;
        } else {
          ++j;
        }
        token.ranges.push_back({low, high});
      }
      if (!closed) {
        return error_text(std::string("pattern `") + std::string(text) + "` has an unclosed character class");
      }
      i = j;
    } else {
      token.kind = Token::Kind::literal;
      token.literal = c;
      ++i;
    }
    pattern.tokens_.push_back(std::move(token));
  }
  return pattern;
}

bool WildcardPattern::token_accepts(const Token& token, unsigned char c) const {
  switch (token.kind) {
    case Token::Kind::literal:
      return token.literal == c;
    case Token::Kind::any_one:
      return true;
    case Token::Kind::char_class: {
      bool inside = false;
      for (const Range& range : token.ranges) {
        if (c >= range.low && c <= range.high) {
          inside = true;
          break;
        }
      }
      // Negation flips the membership result. For example, "[!0-9]" accepts any byte outside
      // '0'..'9'.
      return inside != token.negated;
    }
    // matches handles any_run tokens itself before calling this, so this case is never reached
    // with a star.
    case Token::Kind::any_run:
      break;
  }
  return false;
}

// star_token records the index of the last '*' token seen, and star_text records the label
// position where that star began absorbing bytes.
bool WildcardPattern::matches(std::string_view label) const {
  // Greedy matching with one back-tracking point (the last `*`): linear in
  // practice and never exponential, whatever the label.
  std::size_t t = 0;
  std::size_t s = 0;
  std::size_t star_token = std::string_view::npos;
  std::size_t star_text = 0;
  while (s < label.size()) {
    const unsigned char c = static_cast<unsigned char>(label[s]);
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) {
      star_token = t++;
      star_text = s;
    } else if (t < tokens_.size() && token_accepts(tokens_[t], c)) {
      ++t;
      ++s;
    } else if (star_token != std::string_view::npos) {
      t = star_token + 1;
      s = ++star_text;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) ++t;
  return t == tokens_.size();
}

}  // namespace kav::permissions
