// The system's file and folder chooser, as the dialog plug-in uses it.
// Main thread only; the chooser does not block the event loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kav::wv::plugins {

struct FileChooserRequest {
  bool directory = false;  // choose folders instead of files
  bool multiple = false;   // allow more than one choice
  std::string title;       // empty: the chooser's own title
  std::string default_path;
};

// Called exactly once, on the main thread: the chosen paths, or nothing when
// the user cancelled.
using FileChooserDone = std::function<void(std::optional<std::vector<std::string>> paths)>;
using FileChooser = std::function<void(FileChooserRequest request, FileChooserDone done)>;

// The platform's chooser (a GTK file chooser dialog here).
FileChooser platform_file_chooser();

}  // namespace kav::wv::plugins
