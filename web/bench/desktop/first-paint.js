// Page script for the desktop start-up benchmark (given to the window through
// its KAVELUND_BENCH_SCRIPT hook): reports the first contentful paint as wall
// time, with the page's own milestones, once.
(() => {
  const handler = window.webkit?.messageHandlers?.kavelundBench;
  if (!handler) return;
  // The interface's first render: its root element gets its first child.
  let rendered = NaN;
  const renders = new MutationObserver(() => {
    if (document.getElementById('root')?.firstChild) {
      rendered = performance.now();
      renders.disconnect();
    }
  });
  renders.observe(document, { childList: true, subtree: true });
  new PerformanceObserver((list, observer) => {
    const paint = list.getEntries().find((entry) => entry.name === 'first-contentful-paint');
    if (!paint) return;
    observer.disconnect();
    renders.disconnect();
    // Document milestones are read after the paint's task, once they are set.
    setTimeout(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      handler.postMessage(
        JSON.stringify({
          event: 'first-paint',
          timeOrigin: performance.timeOrigin,
          paint: paint.startTime,
          documentReceived: navigation?.responseEnd ?? NaN,
          domContentLoaded: navigation?.domContentLoadedEventEnd ?? NaN,
          rendered,
        }),
      );
    }, 0);
  }).observe({ type: 'paint', buffered: true });
})();
