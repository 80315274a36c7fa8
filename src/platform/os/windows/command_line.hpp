// Building a Windows command line that the C run time's parser (and
// CommandLineToArgvW) splits back into exactly the given arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kav::os::win {

// One argument, quoted only when it needs to be: blanks, tabs, quotes or
// nothing at all. Backslashes are doubled only where they precede a quote.
std::wstring quote_argument(std::wstring_view argument);

// The program and its arguments joined with blanks, each quoted as above.
std::wstring build_command_line(std::wstring_view program, const std::vector<std::wstring>& arguments);

}  // namespace kav::os::win
