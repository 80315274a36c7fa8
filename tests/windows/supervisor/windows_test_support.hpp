// Helpers for the Windows suites: a temporary folder under a user-like name
// with non-ASCII letters, environment changes undone at the end, the system's
// process list and free ports.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../native/supervisor/run_to_end.hpp"

namespace kav::test {

// A fresh folder "<temp>\kav-<pid>-<n>\Zoë Łukasz", removed at the end.
class WideTempDir {
 public:
  WideTempDir();
  ~WideTempDir();
  WideTempDir(const WideTempDir&) = delete;
  WideTempDir& operator=(const WideTempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
};

class WideEnv {
 public:
  WideEnv() = default;
  ~WideEnv();
  WideEnv(const WideEnv&) = delete;
  WideEnv& operator=(const WideEnv&) = delete;
  void set(const std::wstring& name, const std::wstring& value);
  void unset(const std::wstring& name);

 private:
  void remember(const std::wstring& name);
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// Ids of live processes whose image lies under `folder`.
std::vector<DWORD> processes_under(const std::filesystem::path& folder);

bool process_alive(DWORD pid);

std::uint16_t free_port();


}  // namespace kav::test
