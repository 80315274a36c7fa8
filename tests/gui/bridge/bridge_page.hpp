// The test page: checks what the page sees of the bridge and reports back.
#pragma once

#include <string_view>

namespace kav::test {

// Its inline script sets a flag. The policy that bridge_app serves lists only a hash that no
// inline script matches, so the test expects that flag to stay unset. The page then loads the
// checks script and frames frame.html, whose report the checks wait for.
inline constexpr std::string_view BRIDGE_PAGE_HTML = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>bridge</title>
<script>window.inlineScriptRan = true;</script>
<script src="/checks.js"></script></head>
<body><iframe id="frame" src="/frame.html"></iframe></body></html>)HTML";

// The same-origin child page. Its only job is to report whether the bridge object reached a frame.
inline constexpr std::string_view BRIDGE_FRAME_HTML = R"HTML(<!doctype html>
<html><head><script src="/frame.js"></script></head><body>frame</body></html>)HTML";

// The report is posted to the parent with target "*". The parent's message listener resolves
// frameReport with this object, and the test expects frameHasBridge to be false.
inline constexpr std::string_view BRIDGE_FRAME_JS = R"JS(
window.parent.postMessage({ frameHasBridge: typeof window.__KAVELUND_BRIDGE__ !== "undefined" }, "*");
)JS";

// The hooks are installed before any bridge call, so every text sent through these replaced
// functions is recorded; keyNeverSeen then requires that none of them held a "key" field. The
// calls are awaited one by one, and settle turns each result into {ok, v} or {ok, e}. The
// 600-level array goes past the 512-level limit, so of the three echo calls only two reach the
// program, and legitimateEchoCalls is 2. The forged messages go straight to the native handler;
// they are raced against 300 ms because they may never settle. The report is sent last because the
// program exits on it.
inline constexpr std::string_view BRIDGE_CHECKS_JS = R"JS(
// A hostile page replaces what a careless bridge script would use on the
// message text, and records every text that passes through.
const seenTexts = [];
const see = (text) => { if (typeof text === "string") seenTexts.push(text); };
const realSymbolReplace = RegExp.prototype[Symbol.replace];
RegExp.prototype[Symbol.replace] = function (text, replacement) {
  see(text);
  return realSymbolReplace.call(this, text, replacement);
};
const realExec = RegExp.prototype.exec;
RegExp.prototype.exec = function (text) { see(text); return realExec.call(this, text); };
const realStringReplace = String.prototype.replace;
String.prototype.replace = function (pattern, replacement) {
  see(String(this));
  return realStringReplace.call(this, pattern, replacement);
};
const realConcat = String.prototype.concat;
String.prototype.concat = function (...parts) { see(String(this)); return realConcat.apply(this, parts); };
const realStringify = JSON.stringify;
JSON.stringify = function (...args) { const out = realStringify.apply(JSON, args); see(out); return out; };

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
  results.surrogate = await settle(bridge.invoke("echo", { text: "a\ud800b" }));
  results.keyNeverSeen = !seenTexts.some((text) => text.indexOf('"key"') !== -1);
  results.textsSeen = seenTexts.length;
  let deep = "bottom";
  for (let i = 0; i < 600; ++i) deep = [deep];
  results.deepArgs = await settle(bridge.invoke("echo", { text: deep }));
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
  results.legitimateEchoCalls = 2;

  // Media from the local server (the digest player): the policy decides.
  const mediaVerdict = (src) => new Promise((resolve) => {
    const origin = new URL(src).origin;
    const onViolation = (event) => {
      if (String(event.blockedURI).startsWith(origin)) resolve("blocked " + event.effectiveDirective);
    };
    document.addEventListener("securitypolicyviolation", onViolation);
    const audio = new Audio();
    audio.src = src;
    audio.load();
    setTimeout(() => resolve("allowed"), 1500);
  });
  results.mediaFromServer = await mediaVerdict("http://127.0.0.1:8000/api/digest/audio");
  results.mediaFromOtherPort = await mediaVerdict("http://127.0.0.1:8001/audio");

  results.frame = await frameReport;

  // The window stays on the program's origin: had either navigation been
  // followed, this page (and its report) would be gone.
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  window.location.href = "http://127.0.0.1:9/elsewhere";
  await pause(700);
  window.location.assign("about:blank");
  await pause(700);
  results.stillHome = window.location.href;
  await bridge.invoke("report", results);
})();
)JS";

}  // namespace kav::test
