// What the same token counts would have cost with hosted models, in US
// dollars per million tokens. Shared with the dashboard's cost comparison.

export interface CloudPrice {
  name: string;
  input: number;
  output: number;
  primary: boolean;
}

export const cloudPriceTable: readonly CloudPrice[] = [
  { name: 'GPT-5.3', input: 2, output: 10, primary: true },
  { name: 'Claude Opus 4.6', input: 5, output: 25, primary: false },
  { name: 'Gemini 3.1 Pro', input: 2, output: 12, primary: false },
];

export interface TokenTotals {
  total_prompt_tokens?: number | null;
  total_completion_tokens?: number | null;
  local_cost?: number | null;
}

export function cloudCost(price: CloudPrice, totals: TokenTotals | null | undefined): number {
  const prompt = totals?.total_prompt_tokens ?? 0;
  const completion = totals?.total_completion_tokens ?? 0;
  return ((prompt / 1000) * price.input) / 1000 + ((completion / 1000) * price.output) / 1000;
}

export interface CostRow {
  name: string;
  primary: boolean;
  cost: string;
  /** Shown only when the saving exceeds a hundredth of a cent. */
  saving?: string;
}

export function costRows(totals: TokenTotals | null | undefined): CostRow[] {
  const local = totals?.local_cost ?? 0;
  return cloudPriceTable.map((price) => {
    const cost = cloudCost(price, totals);
    const saving = cost - local;
    return {
      name: price.name,
      primary: price.primary,
      cost: `$${cost.toFixed(4)}`,
      ...(saving > 0.0001 ? { saving: `$${saving.toFixed(4)}` } : {}),
    };
  });
}

export function formatCount(n: number): string {
  if (n >= 1_000_000) return `${(n / 1_000_000).toFixed(1)}M`;
  if (n >= 1_000) return `${(n / 1_000).toFixed(1)}K`;
  return String(n);
}
