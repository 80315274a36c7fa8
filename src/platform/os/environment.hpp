// The process environment and the system's places, read afresh at every call
// (nothing is cached, so a test may change them between calls).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::os {

// The variable's value; none when it is missing or not valid Unicode. An empty
// value counts as set.
std::optional<std::string> env_var(const char* name);

// The folder that holds the running executable, as the system reports it; none
// when the path cannot be determined or has no parent.
std::optional<std::filesystem::path> executable_dir();

// Makes executable_dir() answer `dir` instead of asking the system (none
// restores the system's answer). For tests, which cannot move their own binary
// next to a shipped server; affects the whole process.
void override_executable_dir(std::optional<std::filesystem::path> dir);

// The user's local application-data folder (LOCALAPPDATA where the system
// defines one). On Linux, when LOCALAPPDATA is unset: XDG_DATA_HOME when set
// and absolute, else (home)/.local/share when `home` is not empty, else none.
std::optional<std::filesystem::path> local_app_data_dir(const std::string& home);

// The Java launcher names of this platform, most preferred first.
const std::vector<std::string>& java_launcher_names();

}  // namespace kav::os
