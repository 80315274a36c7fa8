import { describe, expect, it } from 'vitest';
import { navigationDenylist } from './pwa';
import { addLazyPreloads, orderEntryPreloads } from './chunks';

describe('navigation routing of the service worker', () => {
  // Workbox tests path + query against the deny patterns.
  it.each([
    ['/settings', false],
    ['/logs?x=1', false],
    ['/v1', false],
    ['/', false],
    ['/dashboard', true],
    ['/dashboard/energy', true],
    ['/health', true],
    ['/healthz', true],
    ['/health/', true],
    ['/v1/models', true],
    ['/api/research', true],
    ['/api', false],
  ])('%s goes to the network: %s', (pathAndQuery, denied) => {
    expect(navigationDenylist.some((pattern) => pattern.test(pathAndQuery))).toBe(denied);
  });
});

describe('page preloads', () => {
  it('keep router, markdown, charts in that order and nothing else', () => {
    const deps = ['assets/charts-c.js', 'assets/rolldown-runtime-r.js', 'assets/markdown-m.js', 'assets/router-a.js'];
    expect(orderEntryPreloads('index.html', deps, { hostType: 'html' })).toEqual([
      'assets/router-a.js',
      'assets/markdown-m.js',
      'assets/charts-c.js',
    ]);
    expect(orderEntryPreloads('x.js', deps, { hostType: 'js' })).toBe(deps);
  });

  it.each([
    ['both on demand', new Map([['markdown', 'assets/markdown-m.js'], ['charts', 'assets/charts-c.js']])],
    ['charts on demand', new Map([['charts', 'assets/charts-c.js']])],
  ])('put the chunks imported on demand back in order: %s', (_name, lazy) => {
    const router = '<link rel="modulepreload" crossorigin href="/assets/router-a.js">';
    const markdown = '<link rel="modulepreload" crossorigin href="/assets/markdown-m.js">';
    const html = lazy.size === 2 ? `<head>${router}</head>` : `<head>${router}\n    ${markdown}</head>`;
    const out = addLazyPreloads(html, new Map([['router', 'assets/router-a.js'], ...lazy]));
    expect(out.match(/assets\/[a-z]+-[a-z]\.js/g)).toEqual(['assets/router-a.js', 'assets/markdown-m.js', 'assets/charts-c.js']);
    expect(addLazyPreloads(out, new Map([['charts', 'assets/charts-c.js']]))).toBe(out);
  });
});
