// Emits the interface's pictures into the build output at the site root,
// and serves the same files from the development server.
import type { Plugin } from 'vite';
import { interfaceImages } from './images.ts';

const CONTENT_TYPES: Record<string, string> = { png: 'image/png', ico: 'image/x-icon' };

export function generatedImages(): Plugin {
  let images: Map<string, Buffer> | undefined;
  const all = (): Map<string, Buffer> => (images ??= interfaceImages());
  return {
    name: 'kavelund-generated-images',
    generateBundle() {
      for (const [fileName, source] of all()) this.emitFile({ type: 'asset', fileName, source });
    },
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const name = (request.url ?? '').split('?')[0]?.slice(1) ?? '';
        const image = all().get(name);
        if (!image) return next();
        response.setHeader('Content-Type', CONTENT_TYPES[name.split('.').pop() ?? ''] ?? 'application/octet-stream');
        response.end(image);
      });
    },
  };
}
