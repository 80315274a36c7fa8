/*
 * Checks an address at once, then runs the system opener on a detached thread and passes its
 * Status to a callback, which either answers the page's call or writes the failure to standard
 * error.
 */
#include "platform/webview/url_opening.hpp"

#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/os/url_opener.hpp"

namespace kav::wv {
namespace {

void open_then(std::string url, std::function<void(const Status&)> done) {
  // Shared so that both the thread and the catch path reach the same callback after done was moved
  // from.
  auto shared_done = std::make_shared<std::function<void(const Status&)>>(std::move(done));
  try {
    std::thread([url = std::move(url), shared_done] { (*shared_done)(os::open_url(url)); }).detach();
  } catch (const std::system_error& error) {
    (*shared_done)(error_text(std::string("cannot start a thread for the opener: ") + error.what()));
  }
}

}  // namespace

void open_url_and_answer(Invocation call, std::string url) {
  // A refused address is answered at once; only the opener is waited for.
  if (auto refusal = os::url_refusal(url)) {
    call.reject("Failed to open URL: " + *refusal);
    return;
  }
  // Only the call's channel is captured, so the answer can be sent from the opener's thread after
  // call itself is gone.
  open_then(std::move(url), [channel = call.channel()](const Status& opened) {
    if (opened) {
      channel->resolve(nullptr);
    } else {
      channel->reject("Failed to open URL: " + opened.error());
    }
  });
}

void open_url_in_browser(std::string url) {
  open_then(url, [url](const Status& opened) {
    if (!opened) std::fprintf(stderr, "Failed to open URL: %s\n", opened.error().c_str());
  });
}

}  // namespace kav::wv
