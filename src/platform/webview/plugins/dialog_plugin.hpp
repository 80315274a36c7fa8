// The dialog plug-in with a chooser of the caller's choice (tests hand in a
// scripted one; dialog() uses the platform's).
#pragma once

#include "platform/webview/plugin.hpp"
#include "platform/webview/plugins/file_chooser.hpp"

namespace kav::wv::plugins {

Plugin dialog_with_chooser(FileChooser chooser);

}  // namespace kav::wv::plugins
