// The environment and folders through the wide-character API, so names with
// letters outside the system's code page arrive intact.
#include "platform/os/environment.hpp"
#include "platform/os/system_executable_dir.hpp"

#include <windows.h>
#include <shlobj.h>

#include "platform/os/windows/wide_text.hpp"

namespace kav::os {
namespace {

// Reads a variable as UTF-16, growing the buffer until the value fits. It gives nullopt only when
// the variable is absent; a variable that is present but empty, or any other failure, gives an
// empty string.
std::optional<std::wstring> wide_env_var(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    // A value that fits comes back as its length without the terminator: a 300-character value
    // first returns 301 against the 256-unit buffer, then 300 after the resize, and the string is
    // cut to 300.
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);  // the size needed, terminator included
  }
}

}  // namespace

std::optional<std::string> env_var(const char* name) {
  auto value = wide_env_var(win::widen(name).c_str());
  if (!value) return std::nullopt;
  // A value holding an unpaired surrogate gives nullopt rather than replacement characters, so
  // callers see it as absent.
  return win::narrow_strict(*value);
}

std::optional<std::filesystem::path> system_executable_dir() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    // A truncated name returns the full buffer size, so the buffer doubles from 260 through 520
    // and on to 33280; once it has reached 32768 units, a name that is still truncated gives up.
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  const std::filesystem::path exe(buffer);
  if (!exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

// The parameter is unused here; the variable wins over the shell's known-folder lookup.
std::optional<std::filesystem::path> local_app_data_dir(const std::string&) {
  if (auto value = wide_env_var(L"LOCALAPPDATA")) return std::filesystem::path(*value);
  // Without the variable, the shell's own answer for the same folder.
  PWSTR folder = nullptr;
  std::optional<std::filesystem::path> out;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)) && folder != nullptr) {
    out = std::filesystem::path(folder);
  }
  ::CoTaskMemFree(folder);
  return out;
}

const std::vector<std::string>& java_launcher_names() {
  static const std::vector<std::string> names{"java.exe", "javaw.exe"};
  return names;
}

}  // namespace kav::os
