// Web app manifest and service-worker routing rules.
import type { ManifestOptions } from 'vite-plugin-pwa';

export const webManifest: Partial<ManifestOptions> = {
  name: 'ORVIK AI Rodozererazu',
  short_name: 'ORVIK',
  description: 'On-device AI orchestrator',
  start_url: '/',
  display: 'standalone',
  background_color: '#161618',
  theme_color: '#161618',
  lang: 'en',
  scope: '/',
  icons: [
    { src: 'orvik-192x192.png', sizes: '192x192', type: 'image/png' },
    { src: 'orvik-512x512.png', sizes: '512x512', type: 'image/png' },
  ],
};

// Navigations to the server's own paths must reach the network, never the
// cached page document. Workbox tests these against path + query.
export const navigationDenylist: RegExp[] = [/^\/v1\//, /^\/health/, /^\/dashboard/, /^\/api\//];
