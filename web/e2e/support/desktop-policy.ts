// The desktop window's content-security policy, read from the program's own
// source so the browser tests enforce exactly what the window does.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { BrowserContext } from 'playwright-core';

const CONFIG_HEADER = fileURLToPath(new URL('../../../src/context/application_config.hpp', import.meta.url));

export function desktopContentSecurityPolicy(): string {
  const source = readFileSync(CONFIG_HEADER, 'utf8');
  const start = source.indexOf('CONTENT_SECURITY_POLICY =');
  if (start < 0) throw new Error(`no CONTENT_SECURITY_POLICY in ${CONFIG_HEADER}`);
  const declaration = source.slice(start, source.indexOf(';\n', start));
  return [...declaration.matchAll(/"([^"]*)"/g)].map((m) => m[1]).join('');
}

/** Serves every document of the context with the desktop window's policy. */
export async function enforceDesktopPolicy(context: BrowserContext): Promise<void> {
  const policy = desktopContentSecurityPolicy();
  await context.route('**/*', async (route) => {
    if (route.request().resourceType() !== 'document') return route.fallback();
    const response = await route.fetch();
    await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': policy } });
  });
}

/** Records the addresses the policy refused, in `window.__refused`. */
export async function recordRefusals(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => {
    const refused: string[] = [];
    Object.defineProperty(window, '__refused', { value: refused });
    document.addEventListener('securitypolicyviolation', (event) => refused.push(event.blockedURI));
  });
}
