// The plug-ins the program registers, in this order: shell, process,
// notification, dialog, global shortcut, single instance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/webview/plugin.hpp"

namespace kav::wv::plugins {

Plugin shell();
Plugin process();        // "exit" {code} and "restart"
Plugin notification();
Plugin dialog();
Plugin global_shortcut();  // no shortcut and no handler

// Called on the running copy's main thread when the program is started again,
// with the second copy's arguments and working folder.
using SecondInstanceCallback =
    std::function<void(AppHandle&, std::vector<std::string> args, std::string cwd)>;

// Ends a second copy (exit code 0) while the application is built, after
// handing its arguments and folder to the running copy.
Plugin single_instance(SecondInstanceCallback on_second_instance);

}  // namespace kav::wv::plugins
