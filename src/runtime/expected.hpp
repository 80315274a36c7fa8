// Expected failures as values: either a value or the error text that says what
// went wrong. (C++23's std::expected is not available with GCC 12.)
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kav {

struct ErrorText {
  std::string text;
};

inline ErrorText error_text(std::string text) { return ErrorText{std::move(text)}; }

template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(ErrorText error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const { return std::get<1>(state_).text; }

 private:
  std::variant<T, ErrorText> state_;
};

// Success carrying nothing, or an error text.
struct Done {};
using Status = Expected<Done>;
inline Status ok() { return Done{}; }

}  // namespace kav
