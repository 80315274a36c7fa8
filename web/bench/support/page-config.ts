// Vite configuration of a benchmark page built from the real sources with
// React and the style framework.
import type { UserConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import path from 'node:path';

/** `pageDir` holds the page's index.html; the build goes to `outDir`. */
export function benchPageConfig(pageDir: string, outDir: string, minify = true): UserConfig {
  // The web folder is the root so the style framework finds the classes the sources use.
  return {
    root: path.resolve(pageDir, '../..'),
    base: '/',
    plugins: [react(), tailwindcss()],
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      minify,
      rolldownOptions: { input: path.join(pageDir, 'index.html') },
    },
  };
}
