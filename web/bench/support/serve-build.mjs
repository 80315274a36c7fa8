// Serves a benchmark page's build folder on a free loopback port.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
};

/** `startPage` is answered for "/"; other paths are files under `outDir`. */
export async function serveBuild(outDir, startPage) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const file = path.join(outDir, url.pathname === '/' ? startPage : decodeURIComponent(url.pathname));
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

/**
 * The same server in a process of its own, so the benchmark's own work (the
 * browser driver, request routing) does not hold back the page's downloads.
 * Gives `{port, close}`.
 */
export async function serveBuildApart(outDir, startPage) {
  const { fork } = await import('node:child_process');
  const child = fork(fileURLToPath(import.meta.url), [outDir, startPage], { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
  const port = await new Promise((resolve, reject) => {
    child.once('message', resolve);
    child.once('exit', (code) => reject(new Error(`build server ended (${code})`)));
  });
  return { port, close: () => child.kill() };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serveBuild(process.argv[2], process.argv[3]);
  process.send?.(server.address().port);
}
