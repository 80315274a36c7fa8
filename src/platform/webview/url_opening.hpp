// Opening outside addresses in the user's browser without holding up the
// window: the system's opener may wait as long as the browser it started
// runs, so each opening waits on a thread of its own, never on the main loop
// or on the shared run time's workers.
#pragma once

#include <string>

#include "platform/webview/invocation.hpp"

namespace kav::wv {

// Answers `call` with null once the opener has handed `url` on, or rejects it
// with "Failed to open URL: " and the reason (at once when the address is
// refused).
void open_url_and_answer(Invocation call, std::string url);

// The same with no caller waiting: a failure is written to standard error.
void open_url_in_browser(std::string url);

}  // namespace kav::wv
