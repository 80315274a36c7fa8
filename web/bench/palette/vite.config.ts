// Builds the palette benchmark page against the real sources.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  root: path.resolve(here, '../..'),
  base: '/',
  plugins: [react(), tailwindcss()],
  logLevel: 'warn',
  build: {
    outDir: process.env.PALETTE_BENCH_OUT ?? '/tmp/kavelund-palette-bench',
    emptyOutDir: true,
    rolldownOptions: { input: path.join(here, 'index.html') },
  },
});
