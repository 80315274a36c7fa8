import { afterEach, describe, expect, it } from 'vitest';
import forms from '../../../../tests/fixtures/server-address-forms.json';
import { installFakeBridge, type FakeBridge } from '../../test/fake-bridge';
import { isProgramServerUrl, loadApiBase, resetApiBaseForTests } from './core';

// The same table is read by the program's tests: the page holds requests to
// exactly the addresses whose listener's owner the program checks.
const cases = forms.groups.flatMap(({ serverPort, addresses }) =>
  addresses.map(({ url, own }) => ({ serverPort, url, own })),
);

let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.remove();
  bridge = undefined;
  resetApiBaseForTests();
});

describe("the server's own address", () => {
  it.each(cases)('$url with the server on port $serverPort: own $own', async ({ serverPort, url, own }) => {
    bridge = installFakeBridge({ get_api_base: () => `http://127.0.0.1:${serverPort}` });
    await loadApiBase();
    expect(isProgramServerUrl(url)).toBe(own);
  });
});
