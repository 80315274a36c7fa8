import { afterEach, describe, expect, it } from 'vitest';
import { copyText } from './clipboard';

describe('copyText', () => {
  afterEach(() => {
    Object.defineProperty(navigator, 'clipboard', { value: undefined, configurable: true });
  });

  it.each([
    ['accepts', { writeText: () => Promise.resolve() }, true],
    ['refuses', { writeText: () => Promise.reject(new Error('denied')) }, false],
    ['throws at once', { writeText: () => { throw new Error('not allowed'); } }, false],
    ['is missing', undefined, false],
  ])('resolves %s clipboard as %s without throwing', async (_case, clipboard, ok) => {
    Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
    await expect(copyText('ollama serve')).resolves.toBe(ok);
  });
});
