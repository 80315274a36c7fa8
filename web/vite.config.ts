/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { VitePWA } from 'vite-plugin-pwa';
import { chunkFileName, chunkGroups, emptyReactChunk, orderEntryPreloads, preloadLazyChunks } from './build/chunks.ts';
import { foldBundlerRuntime } from './build/fold-runtime.ts';
import { webManifest, navigationDenylist } from './build/pwa.ts';
import { generatedImages } from './build/images-plugin.ts';

export default defineConfig({
  // Only this one build switch is handed to the page, never the whole environment.
  define: {
    'import.meta.env.Kavelund_NO_UPDATER': JSON.stringify(process.env.Kavelund_NO_UPDATER ?? ''),
  },
  plugins: [
    react(),
    tailwindcss(),
    generatedImages(),
    emptyReactChunk(),
    preloadLazyChunks(),
    foldBundlerRuntime(),
    VitePWA({
      strategies: 'generateSW',
      injectRegister: 'script',
      registerType: 'autoUpdate',
      manifest: webManifest,
      workbox: {
        globPatterns: ['**/*.{js,css,html,ico,png}'],
        navigateFallback: 'index.html',
        navigateFallbackDenylist: navigationDenylist,
        cleanupOutdatedCaches: true,
        skipWaiting: true,
        clientsClaim: true,
      },
    }),
  ],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The math fonts stay files: the desktop window's policy allows fonts only
    // from the page's own origin, so an inlined data: font would be refused.
    assetsInlineLimit: (filePath: string) => (/\.(woff2?|ttf)$/.test(filePath) ? false : undefined),
    modulePreload: { resolveDependencies: orderEntryPreloads },
    rolldownOptions: {
      output: {
        codeSplitting: { groups: chunkGroups },
        chunkFileNames: chunkFileName,
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'build/**/*.test.ts'],
    setupFiles: ['src/test/setup.ts'],
    restoreMocks: true,
    // The bound is for a hung test, not a speed check: a busy machine can take
    // seconds to load a page module into the DOM emulator for the first time.
    testTimeout: 20_000,
    benchmark: { include: ['bench/**/*.bench.ts'] },
  },
});
