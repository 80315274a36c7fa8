import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ApprovalRequest } from './approval-tiers';
import { ApprovalsBell } from './ApprovalsBell';

const server = vi.hoisted(() => ({ pending: [] as unknown[], approved: [] as string[] }));

vi.mock('../../../lib/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../../lib/api')>()),
  listApprovals: vi.fn(() => Promise.resolve(server.pending)),
  approveAction: vi.fn((id: string) => {
    server.approved.push(id);
    return Promise.resolve();
  }),
}));

function request(id: string, partial: Partial<ApprovalRequest> = {}): ApprovalRequest {
  return {
    id,
    action_type: 'send_email',
    tier: 'high',
    description: `Request ${id}`,
    payload: {},
    created_at: new Date(Date.now() - 5 * 60_000).toISOString(),
    ...partial,
  };
}

async function renderBell() {
  render(<ApprovalsBell />);
  await act(async () => {
    await Promise.resolve();
  });
}

describe('ApprovalsBell', () => {
  beforeEach(() => {
    server.pending = [];
    server.approved = [];
  });

  afterEach(cleanup);

  it('shows its empty state when nothing waits', async () => {
    await renderBell();
    fireEvent.click(screen.getByTitle('Agent approvals'));
    expect(screen.getByText('Agent Approvals')).toBeInTheDocument();
    expect(screen.getByText('No pending approvals')).toBeInTheDocument();
    expect(screen.queryByText(/pending$/)).toBeNull();
  });

  it('caps the badge at 99+', async () => {
    server.pending = Array.from({ length: 120 }, (_, i) => request(String(i)));
    await renderBell();
    expect(screen.getByText('99+')).toBeInTheDocument();
  });

  it('draws each request with its tier, age and details, and drops it once approved', async () => {
    server.pending = [request('r1', { payload: { to: 'a@example.org' } }), request('r2', { tier: 'cosmic' })];
    await renderBell();
    fireEvent.click(screen.getByTitle('Agent approvals'));
    expect(screen.getByText('2 pending')).toBeInTheDocument();
    expect(screen.getByText('High')).toBeInTheDocument();
    expect(screen.getByText('Medium')).toBeInTheDocument();
    expect(screen.getAllByText('5m ago')).toHaveLength(2);

    fireEvent.click(screen.getByText('View details'));
    expect(screen.getByText(/"to": "a@example.org"/)).toBeInTheDocument();
    fireEvent.click(screen.getByText('Hide details'));
    expect(screen.queryByText(/"to"/)).toBeNull();

    await act(async () => {
      fireEvent.click(screen.getAllByRole('button', { name: 'Approve' })[0]!);
      await Promise.resolve();
    });
    expect(server.approved).toEqual(['r1']);
    expect(screen.queryByText('Request r1')).toBeNull();
    expect(screen.getByText('1 pending')).toBeInTheDocument();
  });

  it('closes on a mouse press outside', async () => {
    await renderBell();
    fireEvent.click(screen.getByTitle('Agent approvals'));
    fireEvent.mouseDown(document.body);
    expect(screen.queryByText('Agent Approvals')).toBeNull();
  });
});
