// The test page: checks what the page sees of the bridge and reports back.
#pragma once

#include <string_view>

namespace kav::test {

inline constexpr std::string_view BRIDGE_PAGE_HTML = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>bridge</title>
<script>window.inlineScriptRan = true;</script>
<script src="/checks.js"></script></head>
<body><iframe id="frame" src="/frame.html"></iframe></body></html>)HTML";

inline constexpr std::string_view BRIDGE_FRAME_HTML = R"HTML(<!doctype html>
<html><head><script src="/frame.js"></script></head><body>frame</body></html>)HTML";

inline constexpr std::string_view BRIDGE_FRAME_JS = R"JS(
window.parent.postMessage({ frameHasBridge: typeof window.__KAVELUND_BRIDGE__ !== "undefined" }, "*");
)JS";

inline constexpr std::string_view BRIDGE_CHECKS_JS = R"JS(
const frameReport = new Promise((resolve) => {
  window.addEventListener("message", (event) => resolve(event.data));
  setTimeout(() => resolve({ frameHasBridge: "no answer" }), 5000);
});
(async function () {
  const results = {};
  const bridge = window.__KAVELUND_BRIDGE__;
  results.present = typeof bridge === "object" && typeof bridge.invoke === "function";
  results.frozen = Object.isFrozen(bridge);
  try { window.__KAVELUND_BRIDGE__ = null; } catch (e) {}
  results.notReplaceable = window.__KAVELUND_BRIDGE__ === bridge;
  results.inlineScriptRan = window.inlineScriptRan === true;

  const hostile = 'q"uote \\ back </script> \u2028 line\nnew \u0000 nul \ud83d\ude00 emoji';
  const settle = (p) => p.then((v) => ({ ok: true, v }), (e) => ({ ok: false, e }));
  results.echo = await settle(bridge.invoke("echo", { text: hostile }));
  results.echoMatches = results.echo.ok && results.echo.v === hostile;
  results.rejection = await settle(bridge.invoke("fail_with", { text: hostile }));
  results.rejectionMatches = !results.rejection.ok && results.rejection.e === hostile;
  results.notFound = await settle(bridge.invoke("no_such_command"));
  results.refused = await settle(bridge.invoke("plugin:dialog|message", { message: "x" }));
  results.slow = await settle(bridge.invoke("slow_echo", { text: "later" }));
  results.dropped = await settle(bridge.invoke("dropped"));

  // Messages that did not come from the injected script must not arrive.
  const handler = window.webkit.messageHandlers.kavelund;
  const timeout = (ms) => new Promise((r) => setTimeout(() => r("timeout"), ms));
  const forged = [
    JSON.stringify({ name: "echo", args: { text: "no key" } }),
    JSON.stringify({ key: "0000", name: "echo", args: { text: "wrong key" } }),
  ];
  for (const body of forged) {
    try { await Promise.race([handler.postMessage(body), timeout(300)]); } catch (e) {}
  }
  results.legitimateEchoCalls = 1;

  results.frame = await frameReport;
  await bridge.invoke("report", results);
})();
)JS";

}  // namespace kav::test
