// Where the supervisor's files live: the data folder with its logs, the staged
// copy of the server, the shipped copies beside the executable and the home
// fallback. Every call reads the environment and the file system afresh.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/environment.hpp"

namespace kav {

using LauncherNames = std::vector<std::string>;

// HOME, else USERPROFILE, else empty (paths built on it become relative).
std::string home_dir();

// The server's working folder: (local app data)/Kavelund, else (home)/.kavelund.
std::filesystem::path app_data_dir();
std::filesystem::path desktop_log_path();
std::filesystem::path backend_log_path();

// (local app data)/Kavelund/sidecar; none without a local app-data folder.
std::optional<std::filesystem::path> local_sidecar_dir();

// (exe)/resources/sidecar, (exe)/sidecar, (exe)/../Resources/sidecar; empty
// when the executable's folder is unknown.
std::vector<std::filesystem::path> resource_sidecar_dirs();

std::filesystem::path home_sidecar_dir();

// Staged folder, shipped folders, home folder: zero to five entries.
std::vector<std::filesystem::path> sidecar_candidate_dirs();

// The first folder holding backend.jar and at least one launcher.
std::optional<std::filesystem::path> find_complete_sidecar_dir(
    const std::vector<std::filesystem::path>& dirs,
    const LauncherNames& launcher_names = os::java_launcher_names());

// Searches all candidates for each launcher name in turn, so a preferred name
// in a later folder beats a lesser name in an earlier one. Always a path; the
// home fallback is returned without a test.
std::filesystem::path find_java_executable(
    const LauncherNames& launcher_names = os::java_launcher_names());

// The first candidate's backend.jar that exists, else the home fallback.
std::filesystem::path find_backend_jar();

// True when the file system reports the path's attributes (links followed).
bool path_exists(const std::filesystem::path& path);

}  // namespace kav
