// Builds the palette benchmark page against the real sources.
import { defineConfig } from 'vite';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { benchPageConfig } from '../support/page-config';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig(benchPageConfig(here, process.env.PALETTE_BENCH_OUT ?? '/tmp/kavelund-palette-bench'));
