// Round trips through the real command bridge: one call at a time (answered
// in place, and answered by a task on the run time), then many at once.
(function () {
  'use strict';
  const bridge = window.__KAVELUND_BRIDGE__;
  const SERIAL = 2000;
  const CONCURRENT = 20000;
  const BATCH = 400;

  function quantile(sorted, q) {
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  }
  // The page's clock is coarse (about 1 ms), so the mean comes from the whole
  // run and the quantiles only show the slow tail.
  async function serial(name) {
    const times = [];
    const begin = performance.now();
    for (let i = 0; i < SERIAL; i++) {
      const start = performance.now();
      await bridge.invoke(name, {}).catch(() => undefined);
      times.push(performance.now() - start);
    }
    const meanMs = (performance.now() - begin) / SERIAL;
    times.sort((a, b) => a - b);
    return { meanMs: +meanMs.toFixed(3), p99Ms: +quantile(times, 0.99).toFixed(1),
             maxMs: +times[times.length - 1].toFixed(1) };
  }
  async function run() {
    const inPlace = await serial('get_api_base');
    const task = await serial('get_backend_boot_status');
    const refused = await serial('plugin:dialog|message');
    const start = performance.now();
    for (let done = 0; done < CONCURRENT; done += BATCH) {
      const calls = [];
      for (let i = 0; i < BATCH; i++) calls.push(bridge.invoke('get_api_base', {}));
      await Promise.all(calls);
    }
    const seconds = (performance.now() - start) / 1000;
    await bridge.invoke('__fuzz_report', {
      passed: true,
      getApiBase: inPlace,
      getBackendBootStatus: task,
      refusedPluginCommand: refused,
      concurrentCallsPerSecond: Math.round(CONCURRENT / seconds),
    });
  }
  run().catch((error) => bridge.invoke('__fuzz_report', { error: String(error) }));
})();
