// Adds up the test reports of every suite and prints
// "N passed, N failed, N skipped".
// Exits non-zero when a test failed or a suite left no report.
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
let passed = 0;
let failed = 0;
let skipped = 0;

// ctest.xml (host) is required; ctest-windows.xml (the Windows core under
// Wine) counts as missing when its build did not get as far as the tests.
for (const name of ['ctest.xml', 'ctest-windows.xml']) {
  const file = join(dir, name);
  if (!existsSync(file)) {
    console.error(`no report ${name}`);
    failed += 1;
    continue;
  }
  const xml = readFileSync(file, 'utf8');
  const suite = /<testsuite\b[^>]*>/.exec(xml)?.[0] ?? '';
  const attr = (key) => Number(new RegExp(`\\b${key}="(\\d+)"`).exec(suite)?.[1] ?? 0);
  const total = attr('tests');
  const bad = attr('failures') + attr('errors');
  const left = attr('skipped') + attr('disabled');
  passed += total - bad - left;
  failed += bad;
  skipped += left;
}

for (const name of ['vitest-unit.json', 'vitest-e2e.json']) {
  const file = join(dir, name);
  if (!existsSync(file)) {
    console.error(`no report ${name}`);
    failed += 1;
    continue;
  }
  const report = JSON.parse(readFileSync(file, 'utf8'));
  passed += report.numPassedTests ?? 0;
  failed += (report.numFailedTests ?? 0) + (report.numRuntimeErrorTestSuites ?? 0);
  skipped += (report.numPendingTests ?? 0) + (report.numTodoTests ?? 0);
}

console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed > 0 ? 1 : 0);
