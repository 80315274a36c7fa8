// The Windows build has no window layer (its web view would be WebView2,
// whose SDK is not part of this build): building the application fails with
// a plain error, and the file chooser is absent.
#include "platform/webview/builder.hpp"
#include "platform/webview/plugins/file_chooser.hpp"

namespace kav::wv {

Expected<std::unique_ptr<AppRuntime>> create_app_runtime(AppSpec) {
  return error_text("the window layer (WebView2) is not part of the Windows build");
}

namespace plugins {

// Without a window there is nothing to choose from: every request is
// answered as cancelled.
FileChooser platform_file_chooser() {
  return [](FileChooserRequest, FileChooserDone done) { done(std::nullopt); };
}

}  // namespace plugins
}  // namespace kav::wv
