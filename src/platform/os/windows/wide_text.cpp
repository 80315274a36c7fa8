/*
 * Converts between the program's UTF-8 and the UTF-16 the Windows API takes, and turns error codes
 * into texts. widen and narrow each call the system converter twice, once to size the output and
 * once to fill it; narrow_strict screens for lone surrogates before narrowing, and error_text_of
 * and last_error_text build on system_message.
 */
#include "platform/os/windows/wide_text.hpp"

namespace kav::os::win {

std::wstring widen(std::string_view utf8) {
  // Empty input returns early, since the converters treat a zero length as an error.
  if (utf8.empty()) return {};
  // Lengths are passed explicitly, so the input needs no terminator and none is written to the
  // output.
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::optional<std::string> narrow_strict(std::wstring_view utf16) {
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const wchar_t unit = utf16[i];
    // A high surrogate counts only when a low one follows: D83D DE00 passes as one pair, while
    // D83D at the end or a lone DC00 gives nullopt.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return std::nullopt;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
  }
  return narrow(utf16);
}

std::string system_message(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) text = narrow(std::wstring_view(buffer, length));
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // An unknown code, or a message that trims to nothing, falls back to "system error N".
  if (text.empty()) text = "system error " + std::to_string(code);
  return text;
}

std::string error_text_of(DWORD code) { return system_message(code) + " (os error " + std::to_string(code) + ")"; }

std::string last_error_text() { return error_text_of(::GetLastError()); }

}  // namespace kav::os::win
