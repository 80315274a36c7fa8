// UTF-8 inside the program, UTF-16 at the Windows API: the conversions and the
// system's error texts, used by every file of this folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kav::os::win {

// Invalid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);

// None when the text holds an unpaired surrogate.
std::optional<std::string> narrow_strict(std::wstring_view utf16);

// The system's message for an error code, without the closing full stop and
// line break.
std::string system_message(DWORD code);

// The message with the code: "... (os error 2)".
std::string error_text_of(DWORD code);

// The message for GetLastError().
std::string last_error_text();

// Closes a kernel handle once; movable.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE value) : value_(value) {}
  Handle(Handle&& other) noexcept : value_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~Handle() { reset(); }
  HANDLE get() const { return value_; }
  explicit operator bool() const { return value_ != nullptr && value_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE value = value_;
    value_ = nullptr;
    return value;
  }
  void reset(HANDLE value = nullptr) {
    if (*this) ::CloseHandle(value_);
    value_ = value;
  }

 private:
  HANDLE value_ = nullptr;
};

}  // namespace kav::os::win
