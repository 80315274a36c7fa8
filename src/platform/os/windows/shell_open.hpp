// What the URL opener hands to ShellExecuteW: the address as the "file" to
// open with the "open" verb, no parameters, so no command interpreter ever
// parses it.
#pragma once

#include <string>
#include <string_view>

namespace kav::os::win {

struct ShellOpenRequest {
  std::wstring verb;
  std::wstring file;
  // Empty: ShellExecuteW receives null for the parameters and the folder.
  std::wstring parameters;
  std::wstring directory;
  int show = 0;
};

ShellOpenRequest shell_open_request(std::string_view url);

}  // namespace kav::os::win
