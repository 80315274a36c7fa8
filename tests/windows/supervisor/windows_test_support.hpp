// Helpers for the Windows suites: a temporary folder under a user-like name
// with non-ASCII letters, environment changes undone at the end, the system's
// process list, and running a task on the shared run time to its end.
#pragma once

#include <windows.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.hpp"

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

template <typename T>
T run_to_end(awaitable<T> task) {
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  runtime::spawn_detached([](awaitable<T> task, std::shared_ptr<std::promise<T>> promise) -> awaitable<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        promise->set_value();
      } else {
        promise->set_value(co_await std::move(task));
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  }(std::move(task), promise));
  return future.get();
}

}  // namespace kav::test
