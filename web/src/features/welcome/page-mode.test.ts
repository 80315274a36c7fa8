import { describe, expect, it } from 'vitest';
import { detectDownloadPlatform, detectPageMode, splitDownloads } from './page-mode';

describe('detectPageMode', () => {
  it.each([
    [true, 'localhost', 'desktop'],
    [true, 'example.org', 'desktop'],
    [false, 'localhost', 'selfhosted'],
    [false, '127.0.0.1', 'selfhosted'],
    [false, '0.0.0.0', 'selfhosted'],
    [false, '[::1]', 'hosted'],
    [false, '127.0.0.2', 'hosted'],
    [false, 'orvik.example.org', 'hosted'],
  ] as const)('desktop=%s host=%s -> %s', (inDesktop, host, mode) => {
    expect(detectPageMode(inDesktop, host)).toBe(mode);
  });
});

const MAC_UA = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15';
const WIN_UA = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36';
const FEDORA_UA = 'Mozilla/5.0 (X11; Fedora; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0';

describe('detectDownloadPlatform', () => {
  it.each([
    ['MacIntel', MAC_UA, 'mac-arm'],
    ['', MAC_UA, 'mac-arm'],
    ['Win32', WIN_UA, 'windows'],
    ['', WIN_UA, 'windows'],
    ['Linux x86_64', FEDORA_UA, 'linux-deb'],
    ['', 'Mozilla/5.0 (X11; Ubuntu)', 'linux-deb'],
    ['', 'SomethingElse/1.0', 'mac-arm'],
  ])('platform %j agent %j -> %s', (platform, agent, id) => {
    expect(detectDownloadPlatform(platform, agent)).toBe(id);
  });
});

describe('splitDownloads', () => {
  it('offers Windows first and the rest in table order', () => {
    const { primary, alternatives } = splitDownloads('windows');
    expect(primary.label).toBe('Windows (64-bit)');
    expect(alternatives.map((o) => o.label)).toEqual([
      'macOS (Apple Silicon)',
      'macOS (Intel)',
      'Linux (DEB)',
      'Linux (RPM)',
    ]);
  });

  it('keeps macOS (Intel) among the alternatives on a Mac', () => {
    const { primary, alternatives } = splitDownloads('mac-arm');
    expect(primary.file).toBe('Kavelund_aarch64.dmg');
    expect(alternatives.map((o) => o.id)).toContain('mac-intel');
  });
});
