// Server state, health, telemetry and the settings the server keeps.
import { invokeCommand } from '../bridge';
import type {
  BackendBootStatus,
  EnergyTelemetry,
  SavingsSummary,
  ServerInfo,
  TelemetryStats,
} from '../records';
import { apiFetch, askProgramHealth, invokeWithApiUrl, isDesktopShell, readJson, statusError } from './core';
import { recordBootWord } from './server-word';

async function getJson<T>(path: string, failureText: string): Promise<T> {
  const response = await apiFetch(path);
  if (!response.ok) throw statusError(failureText, response.status);
  return readJson<T>(response, failureText);
}

async function postJson(path: string, body: unknown, failureText: string): Promise<unknown> {
  const response = await apiFetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw statusError(failureText, response.status);
  return readJson(response, failureText);
}

export function getSavings(): Promise<SavingsSummary> {
  return getJson('/v1/savings', 'Failed to fetch savings');
}

export function getServerInfo(): Promise<ServerInfo> {
  return getJson('/v1/info', 'Failed to fetch server info');
}

async function probe(path: string): Promise<boolean> {
  try {
    const response = await fetch(path, { cache: 'no-store' });
    return response.ok;
  } catch {
    return false;
  }
}

/** Never fails: an unreachable server is simply unhealthy. */
export async function checkHealth(): Promise<boolean> {
  if (isDesktopShell()) return askProgramHealth();
  // Served by the server itself: probe our own origin, whatever apiUrl says.
  return (await probe('/health')) || (await probe('/v1/connectors'));
}

export async function getBackendBootStatus(): Promise<BackendBootStatus | null> {
  if (!isDesktopShell()) return null;
  let status: BackendBootStatus | null = null;
  try {
    status = await invokeCommand<BackendBootStatus>('get_backend_boot_status');
  } catch {
    // No word from the program.
  }
  recordBootWord(status && typeof status.state === 'string' ? { state: status.state, message: status.message ?? null } : null);
  return status;
}

async function commandOrRequest<T>(command: string, path: string): Promise<T> {
  if (isDesktopShell()) {
    try {
      return await invokeWithApiUrl<T>(command);
    } catch {
      // The program may lack the command: ask the server directly.
    }
  }
  return getJson<T>(path, 'Failed');
}

export function getEnergy(): Promise<EnergyTelemetry> {
  return commandOrRequest('fetch_energy', '/v1/telemetry/energy');
}

export function getTelemetryStats(): Promise<TelemetryStats> {
  return commandOrRequest('fetch_telemetry', '/v1/telemetry/stats');
}

export function getNetworkSettings(): Promise<{ allow_internet: boolean }> {
  return getJson('/v1/settings/network', 'Failed to fetch network settings');
}

export function setNetworkPolicy(allowInternet: boolean): Promise<unknown> {
  return postJson('/v1/settings/network', { allow_internet: allowInternet }, 'Failed to set network policy');
}

export function getSearchKeyStatus(): Promise<{ configured: boolean }> {
  return getJson('/v1/settings/search-key', 'Failed to fetch search key status');
}

export type SearchProvider = 'serpapi' | 'tavily';

export function setSearchKey(key: string | null, provider?: SearchProvider): Promise<unknown> {
  const body = provider ? { key, provider } : { key };
  return postJson('/v1/settings/search-key', body, 'Failed to set search key');
}
