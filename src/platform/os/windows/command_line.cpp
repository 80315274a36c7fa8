/*
 * Quotes each argument so the Windows parser recovers it unchanged, and joins the program and its
 * arguments with blanks.
 */
#include "platform/os/windows/command_line.hpp"

namespace kav::os::win {

std::wstring quote_argument(std::wstring_view argument) {
  // An empty argument is always quoted, so it becomes "" instead of vanishing.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes before a quote are doubled, plus one more to escape the quote itself: a\"b
      // becomes "a\\\"b".
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  // Backslashes before the closing quote must not escape it.
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

std::wstring build_command_line(std::wstring_view program, const std::vector<std::wstring>& arguments) {
  std::wstring line = quote_argument(program);
  for (const auto& argument : arguments) {
    line.push_back(L' ');
    line += quote_argument(argument);
  }
  return line;
}

}  // namespace kav::os::win
