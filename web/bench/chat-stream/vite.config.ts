// Builds the chat benchmark page against the real sources.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// The web folder is the root so the style framework finds the classes the sources use.
export default defineConfig({
  root: path.resolve(here, '../..'),
  base: '/',
  plugins: [react(), tailwindcss()],
  logLevel: 'warn',
  build: {
    outDir: process.env.CHAT_BENCH_OUT ?? '/tmp/kavelund-chat-bench',
    emptyOutDir: true,
    minify: process.env.CHAT_BENCH_MINIFY !== '0',
    rolldownOptions: { input: path.join(here, 'index.html') },
  },
});
