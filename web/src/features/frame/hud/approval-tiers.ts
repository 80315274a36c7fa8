import type { Approval } from '../../../lib/api';

export interface ApprovalTierStyle {
  label: string;
  color: string;
  background: string;
}

export const approvalTiers = {
  trivial: {
    label: 'Trivial',
    color: 'var(--color-text-secondary)',
    background: 'color-mix(in srgb, var(--color-text-secondary) 10%, transparent)',
  },
  low: { label: 'Low', color: '#3b82f6', background: 'rgba(59,130,246,0.12)' },
  medium: {
    label: 'Medium',
    color: 'var(--color-warning)',
    background: 'color-mix(in srgb, var(--color-warning) 12%, transparent)',
  },
  high: {
    label: 'High',
    color: 'var(--color-error)',
    background: 'color-mix(in srgb, var(--color-error) 12%, transparent)',
  },
} satisfies Record<string, ApprovalTierStyle>;

/** Unknown tiers read as medium rather than hiding the request. */
export function approvalTierStyle(tier: string): ApprovalTierStyle {
  return Object.hasOwn(approvalTiers, tier)
    ? approvalTiers[tier as keyof typeof approvalTiers]
    : approvalTiers.medium;
}

/** An agent action waiting for the user's decision. */
export interface ApprovalRequest extends Approval {
  id: string;
  action_type: string;
  tier: string;
  description: string;
  payload: Record<string, unknown>;
  created_at: string;
}
