/*
 * Implements the Windows test helpers: a per-instance temporary folder with non-ASCII letters in
 * its path, environment edits that are undone in reverse order when the WideEnv object ends, a
 * scan of the system process list by image path, a liveness check by process id, and a loopback
 * port picker. Each WideEnv edit first records the prior state of the name, so restoring needs no
 * knowledge of what the test did.
 */
#include "windows_test_support.hpp"

#include <winsock2.h>
#include <tlhelp32.h>

#include <atomic>

namespace kav::test {
namespace fs = std::filesystem;

WideTempDir::WideTempDir() {
  // The process id plus this counter keeps each instance's root apart, both from other runs and
  // from other instances in the same process.
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          (L"kav-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
  path_ = root_ / L"Zo\u00eb \u0141ukasz";
  fs::create_directories(path_);
}

WideTempDir::~WideTempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when files are still held open;
  // failure to remove is ignored.
  fs::remove_all(root_, ignored);
}

WideEnv::~WideEnv() {
  // Restoring in reverse order means a name changed twice ends with the value it had before its
  // first change.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    ::SetEnvironmentVariableW(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
  }
}

void WideEnv::remember(const std::wstring& name) {
  wchar_t buffer[4096];
  const DWORD length = ::GetEnvironmentVariableW(name.c_str(), buffer, 4096);
  // Only a zero length with ERROR_ENVVAR_NOT_FOUND is saved as absent, which the destructor
  // restores by deleting the variable.
  if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
    saved_.emplace_back(name, std::nullopt);
  } else {
    saved_.emplace_back(name, std::wstring(buffer, length));
  }
}

void WideEnv::set(const std::wstring& name, const std::wstring& value) {
  remember(name);
  ::SetEnvironmentVariableW(name.c_str(), value.c_str());
}

void WideEnv::unset(const std::wstring& name) {
  remember(name);
  ::SetEnvironmentVariableW(name.c_str(), nullptr);
}

std::vector<DWORD> processes_under(const fs::path& folder) {
  std::vector<DWORD> found;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  const std::wstring prefix = folder.wstring();
  // The image path is compared case-insensitively against the folder prefix, so every process
  // started from anywhere under it matches.
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    // Processes that cannot be opened with limited query rights are skipped, never reported.
    if (process == nullptr) continue;
    wchar_t image[MAX_PATH * 4];
    DWORD size = MAX_PATH * 4;
    if (::QueryFullProcessImageNameW(process, 0, image, &size) &&
        _wcsnicmp(image, prefix.c_str(), prefix.size()) == 0) {
      found.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(process);
  }
  ::CloseHandle(snapshot);
  return found;
}

bool process_alive(DWORD pid) {
  // A zero-timeout wait returning WAIT_TIMEOUT means the process is not yet signalled, so it is
  // still running; a failed open counts as gone.
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return false;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

std::uint16_t free_port() {
  WSADATA wsa;
  ::WSAStartup(MAKEWORD(2, 2), &wsa);
  // Binding to port 0 (sin_port is zeroed) lets the system choose a free port; getsockname reads
  // it back and the socket is closed, so the port is only free when probed.
  SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::closesocket(probe);
  return ntohs(address.sin_port);
}

}  // namespace kav::test
