// Fuzzes the command bridge from inside the page: many invocations with random
// names and argument shapes, then a report to the native side. Every call
// must settle exactly once; calls are sent in batches so the page never holds
// more than one batch in flight.
(function () {
  'use strict';
  const bridge = window.__KAVELUND_BRIDGE__;
  const params = new URLSearchParams(location.search);
  const TOTAL = Number(params.get('total') || 100000);
  const SEED = Number(params.get('seed') || 20261213);
  const BATCH = 400;
  const BATCH_LIMIT_MS = 60000;

  // mulberry32: small, seeded, reproducible.
  let state = SEED >>> 0;
  function random() {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }
  const pick = (list) => list[Math.floor(random() * list.length)];
  const int = (n) => Math.floor(random() * n);

  // Names that are safe to call for real: none starts a program other than
  // the test's fake opener, opens a dialog, ends the process or reaches a
  // host other than the loopback's closed port.
  const KNOWN = [
    'get_api_base', 'get_backend_boot_status', 'check_health', 'stop_backend',
    'open_external_url', 'fetch_models', 'fetch_server_info', 'fetch_savings', 'fetch_agents',
    'get_setup_status', 'fetch_energy', 'save_cloud_key',
    'plugin:shell|open', 'plugin:shell|execute', 'plugin:shell|spawn', 'plugin:shell|kill',
    'plugin:shell|stdin_write', 'plugin:dialog|message', 'plugin:dialog|save',
    'plugin:dialog|confirm', 'plugin:window|close', 'plugin:window|is_visible',
    'plugin:webview|print', 'plugin:app|app_hide', 'plugin:app|version',
    'plugin:updater|check', 'plugin:updater|download_and_install', 'plugin:autostart|enable',
    'plugin:notification|notify', 'plugin:notification|is_permission_granted',
    'plugin:global-shortcut|register', 'plugin:global-shortcut|unregister',
    'plugin:global-shortcut|register_all', 'plugin:resources|close',
    'plugin:__bridge__|fetch_channel_data', 'plugin:', 'plugin:|', 'plugin:shell|',
  ];
  const NEVER = new Set(['start_backend', 'plugin:process|exit', 'plugin:process|restart',
                         'plugin:dialog|open', '__fuzz_report', '__fuzz_keyless']);
  const FETCHES = new Set(['fetch_models', 'fetch_server_info', 'fetch_savings', 'fetch_agents']);
  const ALPHABET = 'abcdefghijklmnopqrstuvwxyz_|:-. ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"\'\\\n\t\u0000' +
                   '\u00e9\u4e2d\ud83d\ude00<>&%{}[]';

  function randomText(max) {
    const length = int(max + 1);
    let out = '';
    for (let i = 0; i < length; i++) out += ALPHABET[int(ALPHABET.length)];
    return out;
  }
  function mutate(name) {
    switch (int(7)) {
      case 0: return name.toUpperCase();
      case 1: return name + ' ';
      case 2: return ' ' + name;
      case 3: return name.replace(/_([a-z])/g, (_, c) => c.toUpperCase());
      case 4: return name.slice(0, int(name.length));
      case 5: return name + randomText(3);
      default: return 'plugin:' + name;
    }
  }
  function randomName() {
    const roll = random();
    let name;
    if (roll < 0.35) name = pick(KNOWN);
    else if (roll < 0.7) name = mutate(pick(KNOWN));
    else if (roll < 0.85) name = 'plugin:' + randomText(12) + '|' + randomText(12);
    else name = randomText(int(10) === 0 ? 2000 : 40);
    return NEVER.has(name) ? 'get_api_base' : name;
  }
  function randomValue(depth) {
    switch (int(depth > 3 ? 5 : 8)) {
      case 0: return null;
      case 1: return random() < 0.5;
      case 2: return (random() - 0.5) * Math.pow(10, int(30));
      case 3: return int(10) === 0 ? 'x'.repeat(int(65536)) : randomText(30);
      case 4: return int(1000);
      case 5: { const a = []; for (let i = int(6); i > 0; i--) a.push(randomValue(depth + 1)); return a; }
      default: {
        const o = {};
        for (let i = int(6); i > 0; i--) o[pick(['url', 'apiUrl', 'path', 'options', 'code', randomText(8)])] = randomValue(depth + 1);
        return o;
      }
    }
  }
  // Arguments that cannot send a request anywhere but the closed loopback port.
  function safeArgs(name, args) {
    if (FETCHES.has(name) && args && typeof args === 'object' && !Array.isArray(args) &&
        typeof args.apiUrl === 'string') {
      args.apiUrl = pick(['', 'http://127.0.0.1:' + params.get('closedPort')]);
    }
    return args;
  }
  function randomArgs(name) {
    const roll = int(10);
    if (roll === 0) return undefined;
    if (roll === 1) return randomValue(3);
    const o = {};
    for (let i = int(5); i > 0; i--) o[pick(['url', 'apiUrl', 'path', 'options', 'code', 'with', randomText(6)])] = randomValue(1);
    return safeArgs(name, o);
  }

  async function run() {
    const started = performance.now();
    let settled = 0, resolved = 0, rejected = 0, doubles = 0, pending = 0;
    const unsettled = [];
    for (let done = 0; done < TOTAL; done += BATCH) {
      const calls = [];
      for (let i = 0; i < BATCH && done + i < TOTAL; i++) {
        const name = randomName();
        const args = randomArgs(name);
        let count = 0;
        const record = { name: name, args: args };
        unsettled.push(record);
        const finish = () => { if (++count > 1) doubles++; record.done = true; };
        const call = bridge.invoke(name, args).then(
          () => { finish(); resolved++; },
          () => { finish(); rejected++; });
        calls.push(call.then(() => { settled++; }));
      }
      const all = Promise.allSettled(calls).then(() => 'done');
      const limit = new Promise((resolve) => setTimeout(() => resolve('late'), BATCH_LIMIT_MS));
      if ((await Promise.race([all, limit])) === 'late') {
        pending = done + calls.length - settled;
        break;
      }
      unsettled.length = 0;
    }
    // Messages without the run's key must be dropped before routing.
    const handler = window.webkit.messageHandlers.kavelund;
    for (const body of ['{"name":"__fuzz_keyless","args":{}}',
                        '{"key":"not-the-key","name":"__fuzz_keyless","args":{}}',
                        '{"key":null,"name":"__fuzz_keyless"}']) {
      try { handler.postMessage(body).catch(() => {}); } catch (error) { /* dropped */ }
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await bridge.invoke('__fuzz_report', {
      passed: settled === TOTAL && pending === 0 && doubles === 0,
      total: TOTAL, seed: SEED, settled, resolved, rejected, doubles, pending,
      pendingSample: unsettled.filter((r) => !r.done).slice(0, 5).map((r) => {
        let text; try { text = JSON.stringify(r.args); } catch (e) { text = String(e); }
        return { name: r.name, args: text === undefined ? 'undefined' : text.slice(0, 200) };
      }),
      elapsedMs: Math.round(performance.now() - started),
    });
  }
  run().catch((error) => bridge.invoke('__fuzz_report', { error: String(error) }));
})();
