// The system Chromium and the switches every headless run here needs: no
// sandbox (root in a container) and no background traffic off the loopback.
// Plain JavaScript so the Node benchmarks can import it as well as the tests.
export const CHROMIUM_PATH = process.env.KAV_CHROMIUM ?? '/usr/bin/chromium';

export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
