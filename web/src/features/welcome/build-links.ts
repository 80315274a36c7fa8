/**
 * Where installers and sources live. Both are set per build through Vite's
 * environment (VITE_RELEASE_DOWNLOAD_BASE, VITE_SOURCE_REPOSITORY_URL); the
 * fall-backs are deliberately unresolvable placeholders that name themselves.
 */
const env = import.meta.env as Record<string, string | undefined>;

export const releaseDownloadBase: string =
  env.VITE_RELEASE_DOWNLOAD_BASE || 'https://placeholder.invalid/set-release-download-base-at-build';

export const sourceRepositoryUrl: string =
  env.VITE_SOURCE_REPOSITORY_URL || 'https://placeholder.invalid/set-source-repository-url-at-build.git';
