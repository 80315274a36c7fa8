#include "supervisor/sidecar_staging.hpp"

#include <system_error>

#include <fmt/format.h>

#include "platform/os/files.hpp"
#include "platform/os/utf8_path.hpp"
#include "supervisor/supervisor_logs.hpp"

namespace kav {
namespace fs = std::filesystem;

namespace {

Status failure(std::string_view prefix, const std::error_code& error) {
  return error_text(fmt::format("{}{}", prefix, error.message()));
}

Status failure(std::string_view prefix, const Status& status) {
  return error_text(fmt::format("{}{}", prefix, status.error()));
}

bool has_any_launcher(const fs::path& sidecar, const LauncherNames& launcher_names) {
  for (const auto& name : launcher_names) {
    if (path_exists(sidecar / "jre" / "bin" / name)) return true;
  }
  return false;
}

}  // namespace

Status copy_dir_recursive(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return error_text(error.message());
  fs::directory_iterator entries(source, error);
  if (error) return error_text(error.message());
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    const auto name = entries->path().filename();
    const auto from = source / name;
    const auto to = target / name;
    // status() follows links, so a link to a folder is copied as a folder.
    const bool is_folder = fs::is_directory(from, error);
    if (error) return error_text(error.message());
    if (is_folder) {
      if (auto copied = copy_dir_recursive(from, to); !copied) return copied;
      continue;
    }
    fs::create_directories(to.parent_path(), error);
    if (error) return error_text(error.message());
    // The copy keeps the source's permissions (the launcher must stay
    // executable) and leaves no partial file behind when it fails.
    if (auto copied = os::copy_file_replacing(from, to); !copied) return copied;
  }
  if (error) return error_text(error.message());
  return ok();
}

Status stage_sidecar(const LauncherNames& launcher_names) {
  const auto staged = local_sidecar_dir();
  if (!staged) {
    append_desktop_log("LOCALAPPDATA is missing; cannot stage sidecar");
    return error_text("LOCALAPPDATA is not set; cannot stage sidecar");
  }
  const auto source = find_complete_sidecar_dir(resource_sidecar_dirs(), launcher_names);
  if (!source) return error_text("Bundled sidecar not found in application resources");

  // A program installed inside its own data folder ships the staged folder
  // itself: copying it onto itself would fail, and the clean-up below would
  // delete the only runtime.
  std::error_code error;
  if (fs::equivalent(*source, *staged, error)) {
    append_desktop_log(fmt::format("Sidecar already in place in {}; nothing to stage", os::path_to_utf8(*staged)));
    return ok();
  }
  error.clear();

  append_desktop_log(
      fmt::format("Staging sidecar from {} to {}", os::path_to_utf8(*source), os::path_to_utf8(*staged)));

  fs::create_directories(*staged, error);
  if (error) return failure("Failed to create LocalAppData sidecar dir: ", error);

  if (auto copied = os::copy_file_replacing(*source / "backend.jar", *staged / "backend.jar"); !copied) {
    return failure("Failed to copy backend.jar to LocalAppData: ", copied);
  }

  // The old runtime goes entirely, so no file of it survives next to the new one.
  if (path_exists(*staged / "jre")) {
    fs::remove_all(*staged / "jre", error);
    if (error) return failure("Failed to clean previous LocalAppData JRE: ", error);
  }

  if (auto copied = copy_dir_recursive(*source / "jre", *staged / "jre"); !copied) {
    return failure("Failed to copy JRE to LocalAppData: ", copied);
  }

  if (!path_exists(*staged / "backend.jar") || !has_any_launcher(*staged, launcher_names)) {
    append_desktop_log("LocalAppData sidecar validation failed after copy");
    return error_text("LocalAppData sidecar validation failed after copy");
  }
  append_desktop_log("Sidecar staged successfully in LocalAppData");
  return ok();
}

}  // namespace kav
