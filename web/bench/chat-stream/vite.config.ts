// Builds the chat benchmark page against the real sources.
import { defineConfig } from 'vite';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { benchPageConfig } from '../support/page-config';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig(
  benchPageConfig(here, process.env.CHAT_BENCH_OUT ?? '/tmp/kavelund-chat-bench', process.env.CHAT_BENCH_MINIFY !== '0'),
);
