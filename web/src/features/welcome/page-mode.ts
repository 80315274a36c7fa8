export type PageMode = 'desktop' | 'selfhosted' | 'hosted';

const LOOPBACK_NAMES = new Set(['localhost', '127.0.0.1', '0.0.0.0']);

export function detectPageMode(inDesktop: boolean, hostname: string): PageMode {
  if (inDesktop) return 'desktop';
  return LOOPBACK_NAMES.has(hostname) ? 'selfhosted' : 'hosted';
}

export type DownloadId = 'mac-arm' | 'mac-intel' | 'windows' | 'linux-deb' | 'linux-rpm';

export interface DownloadOption {
  id: DownloadId;
  label: string;
  shortLabel: string;
  file: string;
}

function option(id: DownloadId, label: string, file: string): DownloadOption {
  return { id, label, shortLabel: label, file };
}

export const downloadOptions: readonly DownloadOption[] = [
  option('mac-arm', 'macOS (Apple Silicon)', 'Kavelund_aarch64.dmg'),
  option('mac-intel', 'macOS (Intel)', 'Kavelund_x64.dmg'),
  option('windows', 'Windows (64-bit)', 'Kavelund_x64-setup.msi'),
  option('linux-deb', 'Linux (DEB)', 'Kavelund_amd64.deb'),
  option('linux-rpm', 'Linux (RPM)', 'Kavelund_x86_64.rpm'),
];

export function detectDownloadPlatform(platform: string, userAgent: string): DownloadId {
  const p = platform.toLowerCase();
  const ua = userAgent.toLowerCase();
  if (p.includes('mac') || ua.includes('macintosh')) return 'mac-arm';
  if (p.includes('win') || ua.includes('windows')) return 'windows';
  if (ua.includes('ubuntu') || ua.includes('debian') || ua.includes('linux')) return 'linux-deb';
  return 'mac-arm';
}

export function splitDownloads(primaryId: DownloadId): {
  primary: DownloadOption;
  alternatives: DownloadOption[];
} {
  const primary = downloadOptions.find((o) => o.id === primaryId) ?? downloadOptions[0]!;
  return { primary, alternatives: downloadOptions.filter((o) => o !== primary) };
}

export function downloadUrl(base: string, file: string): string {
  return `${base}/${file}`;
}
