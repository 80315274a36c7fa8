import { afterEach, describe, expect, it, vi } from 'vitest';
import { hashId } from './hash-id';

describe('hashId', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('gives the first 8 bytes of the SHA-256 digest as hex, and empty text for empty text', async () => {
    expect(await hashId('abc')).toBe('ba7816bf8f01cfea');
    // UTF-8 bytes, not UTF-16 code units.
    expect(await hashId('é')).toBe('4a99557e4033c353');
    expect(await hashId('')).toBe('');
  });

  it('gives empty text where the platform has no digest', async () => {
    vi.stubGlobal('crypto', {});
    expect(await hashId('llama3:8b')).toBe('');
  });
});
