// Browser tests: Node drives the system Chromium against a real stand-in
// server; each test file starts its own server and browser, so only a couple
// of files run at once.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.test.ts'],
    globalSetup: ['e2e/support/global-setup.ts'],
    testTimeout: 60_000,
    hookTimeout: 90_000,
    teardownTimeout: 30_000,
    fileParallelism: true,
    maxWorkers: 2,
    // A page on a busy machine may take seconds to show what a poll waits for.
    expect: { poll: { timeout: 15_000 } },
  },
});
