// The dispatcher of the page's application commands (names without the
// "plugin:" prefix). Main thread only; it keeps no state of its own.
#pragma once

#include <string_view>

#include "platform/webview/app_handle.hpp"
#include "platform/webview/invocation.hpp"

namespace kav {

// The address the page talks to the local server at.
std::string api_base();

// True when `call` names one of the ten commands: it has been answered, or
// handed to a task that will answer it. False otherwise: the call is dropped
// unanswered and the layer answers "not found". Names match byte for byte.
bool handle_command(wv::AppHandle& app, wv::Invocation call);

}  // namespace kav
