// An opt-in measuring hook for benchmarks. When KAVELUND_BENCH_SCRIPT names a
// JavaScript file, the web view runs that file at document start in the top
// frame and prints every string it posts to
// window.webkit.messageHandlers.kavelundBench on standard error, one line
// each: "kavelund-bench <text>". With KAVELUND_BENCH_DRAWS=1 as well, each
// time the web view draws it prints the rectangles it drew in the same way
// ({"event":"draw","rects":[[x,y,width,height],...]}), in order with the
// page's messages. Unset, nothing is added: no script, no message handler,
// one environment look-up per window. Main thread only.
#pragma once

#include <optional>
#include <string>

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace kav::wv::gtk {

inline constexpr const char* BENCH_SCRIPT_VARIABLE = "KAVELUND_BENCH_SCRIPT";
inline constexpr const char* BENCH_DRAWS_VARIABLE = "KAVELUND_BENCH_DRAWS";

// The script named by `path` (the variable's value, null when unset).
// Nothing when unset or empty; nothing, with the reason on standard error,
// when the file cannot be read.
std::optional<std::string> bench_script_at(const char* path);

// Adds the script and its message handler to `manager` when the variable
// names a readable file; returns whether it did.
bool install_bench_hook(WebKitUserContentManager* manager);

// Reports what `view` draws when the draws variable is "1" (call it only
// where the bench hook was installed).
void report_draws_if_asked(WebKitWebView* view);

}  // namespace kav::wv::gtk
