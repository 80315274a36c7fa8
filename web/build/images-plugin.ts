// Placeholder until the generated artwork lands.
import type { Plugin } from 'vite';

export function generatedImages(): Plugin {
  return { name: 'kavelund-generated-images' };
}
