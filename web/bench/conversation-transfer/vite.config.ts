// Builds the export and import benchmark page against the real sources.
import { defineConfig } from 'vite';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  root: path.resolve(here, '../..'),
  base: '/',
  logLevel: 'warn',
  build: {
    outDir: process.env.TRANSFER_BENCH_OUT ?? '/tmp/kavelund-transfer-bench',
    emptyOutDir: true,
    rolldownOptions: { input: path.join(here, 'index.html') },
  },
});
