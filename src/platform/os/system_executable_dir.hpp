// The executable's folder as the system reports it; each platform folder
// implements it, and environment's executable_dir() adds the tests' override.
#pragma once

#include <filesystem>
#include <optional>

namespace kav::os {

std::optional<std::filesystem::path> system_executable_dir();

}  // namespace kav::os
