import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../../store';
import { useSavingsSync } from './use-savings-sync';

const SAVINGS = { total_calls: 4, total_tokens: 800, per_provider: [{ provider: 'claude-opus-4.6', total_cost: 1.25 }] };

/** The leaderboard rows uploaded, as sent. */
let uploads: Array<Record<string, unknown>>;

beforeEach(() => {
  uploads = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init?: RequestInit) => {
      if (url.endsWith('/v1/savings')) return Promise.resolve(Response.json(SAVINGS));
      if (url.includes('/rest/v1/savings_entries')) uploads.push(JSON.parse(String(init?.body)) as Record<string, unknown>);
      return Promise.resolve(new Response(null, { status: 201 }));
    }),
  );
});

afterEach(() => vi.unstubAllGlobals());

function optIn(enabled: boolean, displayName: string, email = 'ada@example.org') {
  useAppStore.setState({ optInEnabled: enabled, optInDisplayName: displayName, optInEmail: email, optInAnonId: 'anon-1' });
}

async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

describe('the savings upload to the leaderboard', () => {
  it.each([
    ['opted in with a name', true, 'Ada Lovelace', [{ anon_id: 'anon-1', display_name: 'Ada Lovelace', email: 'ada@example.org', total_calls: 4, dollar_savings: 1.25 }]],
    ['opted in without a name', true, '', []],
    ['opted out', false, 'Ada Lovelace', []],
  ])('%s', async (_name, enabled, displayName, sent) => {
    optIn(enabled, displayName);
    const { unmount } = renderHook(() => useSavingsSync());
    await settle();
    expect(uploads).toEqual(sent.map((row) => expect.objectContaining(row)));
    unmount();
  });

  it('uploads a new display name at once', async () => {
    optIn(true, 'Ada');
    const { unmount } = renderHook(() => useSavingsSync());
    await settle();
    act(() => optIn(true, 'Grace'));
    await settle();
    expect(uploads.map((row) => row.display_name)).toEqual(['Ada', 'Grace']);
    unmount();
  });
});
