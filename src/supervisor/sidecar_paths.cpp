/*
 * Works out where the supervisor's data, logs and server copies live, from HOME or USERPROFILE,
 * the local app-data folder and the executable's folder. The candidate folders are searched in a
 * fixed priority: the staged copy, then the shipped copies, then the home copy. The two finders
 * walk that list and test each file with path_exists, which turns file-system errors into
 * "absent". When nothing is found, both finders still return a path inside the home copy, so
 * callers must check that it exists before they launch it.
 */
#include "supervisor/sidecar_paths.hpp"

#include <system_error>

#include "platform/os/utf8_path.hpp"

namespace kav {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolderName = "Kavelund";
// Used only when there is no local app-data root.
constexpr const char* kHomeDataFolderName = ".kavelund";
// Capitalised, unlike the home data folder: the two are different folders.
constexpr const char* kHomeSidecarParent = ".Kavelund";

// Empty when the platform reports no local app-data folder for this home; local_sidecar_dir and
// app_data_dir both branch on that.
std::optional<fs::path> local_data_root() { return os::local_app_data_dir(home_dir()); }

// The one place that fixes the launcher layout sidecar/jre/bin/<name>, shared by both finders.
fs::path launcher_in(const fs::path& sidecar, const std::string& name) {
  return sidecar / "jre" / "bin" / name;
}

}  // namespace

// The error_code overload keeps the test from throwing: a path that cannot be examined, such as
// one behind a folder without permission, counts as missing.
bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::string home_dir() {
  if (auto home = os::env_var("HOME")) return *home;
  if (auto profile = os::env_var("USERPROFILE")) return *profile;
  return {};
}

fs::path app_data_dir() {
  if (auto root = local_data_root()) return *root / kDataFolderName;
  // Example: home "/home/u" gives /home/u/.kavelund; an empty home gives the relative ".kavelund",
  // which resolves against the working directory.
  return os::path_from_utf8(home_dir()) / kHomeDataFolderName;
}

fs::path desktop_log_path() { return app_data_dir() / "logs" / "desktop-backend.log"; }

fs::path backend_log_path() { return app_data_dir() / "logs" / "kavelund-backend.log"; }

std::optional<fs::path> local_sidecar_dir() {
  if (auto root = local_data_root()) return *root / kDataFolderName / "sidecar";
  return std::nullopt;
}

std::vector<fs::path> resource_sidecar_dirs() {
  auto exe = os::executable_dir();
  if (!exe) return {};
  return {*exe / "resources" / "sidecar", *exe / "sidecar", *exe / ".." / "Resources" / "sidecar"};
}

fs::path home_sidecar_dir() { return os::path_from_utf8(home_dir()) / kHomeSidecarParent / "sidecar"; }

// The home copy is added only for a non-empty home, so the list holds at most 1 + 3 + 1 = 5
// entries.
std::vector<fs::path> sidecar_candidate_dirs() {
  std::vector<fs::path> candidates;
  if (auto staged = local_sidecar_dir()) candidates.push_back(*staged);
  for (auto& shipped : resource_sidecar_dirs()) candidates.push_back(std::move(shipped));
  if (!home_dir().empty()) candidates.push_back(home_sidecar_dir());
  return candidates;
}

// Folders without backend.jar are skipped before any launcher is tested; an empty name list means
// no folder qualifies.
std::optional<fs::path> find_complete_sidecar_dir(const std::vector<fs::path>& dirs,
                                                  const LauncherNames& launcher_names) {
  for (const auto& dir : dirs) {
    if (!path_exists(dir / "backend.jar")) continue;
    // Any launcher will do; the least preferred is tested first, as shipped
    // runtimes usually hold both.
    for (auto name = launcher_names.rbegin(); name != launcher_names.rend(); ++name) {
      if (path_exists(launcher_in(dir, *name))) return dir;
    }
  }
  return std::nullopt;
}

// Name-major order, example with names {A, B}: A in the home copy wins over B in the staged copy.
// The candidate list is rebuilt for each name, so the environment is read once per name.
fs::path find_java_executable(const LauncherNames& launcher_names) {
  for (const auto& name : launcher_names) {
    for (const auto& dir : sidecar_candidate_dirs()) {
      if (auto launcher = launcher_in(dir, name); path_exists(launcher)) return launcher;
    }
  }
  // With no names, a path ending in "java" comes back without any test.
  if (launcher_names.empty()) return launcher_in(home_sidecar_dir(), "java");
  // The home copy is tested with every name but the last, which is the
  // untested fallback.
  for (std::size_t i = 0; i + 1 < launcher_names.size(); ++i) {
    if (auto launcher = launcher_in(home_sidecar_dir(), launcher_names[i]); path_exists(launcher)) {
      return launcher;
    }
  }
  return launcher_in(home_sidecar_dir(), launcher_names.back());
}

fs::path find_backend_jar() {
  for (const auto& dir : sidecar_candidate_dirs()) {
    if (auto jar = dir / "backend.jar"; path_exists(jar)) return jar;
  }
  // Not tested: the file may not exist.
  return home_sidecar_dir() / "backend.jar";
}

}  // namespace kav
