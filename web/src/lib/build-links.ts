/**
 * Where installers, sources and documentation live. Each is set per build
 * through Vite's environment (VITE_RELEASE_DOWNLOAD_BASE,
 * VITE_SOURCE_REPOSITORY_URL, VITE_DOCUMENTATION_URL); the fall-backs are
 * deliberately unresolvable placeholders that name themselves.
 */
const env = import.meta.env as Record<string, string | undefined>;

export const releaseDownloadBase: string =
  env.VITE_RELEASE_DOWNLOAD_BASE || 'https://placeholder.invalid/set-release-download-base-at-build';

export const sourceRepositoryUrl: string =
  env.VITE_SOURCE_REPOSITORY_URL || 'https://placeholder.invalid/set-source-repository-url-at-build.git';

/** The repository's page in a browser: its clone address without ".git". */
export const projectSiteUrl: string = sourceRepositoryUrl.replace(/\.git$/, '');

export const documentationUrl: string =
  env.VITE_DOCUMENTATION_URL || 'https://placeholder.invalid/set-documentation-url-at-build';
