// Copies the shipped server (backend.jar and its jre) into the local app-data
// folder, where the server runs from. Blocks the calling thread for the copy.
#pragma once

#include <filesystem>

#include "runtime/expected.hpp"
#include "supervisor/sidecar_paths.hpp"

namespace kav {

// Success, or the error text of the first step that failed; what was copied so
// far stays on disk.
Status stage_sidecar(const LauncherNames& launcher_names = os::java_launcher_names());

// Copies a folder tree (file permissions kept); the first file-system error
// ends the copy and is returned as the system's text. Nothing is undone.
Status copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace kav
