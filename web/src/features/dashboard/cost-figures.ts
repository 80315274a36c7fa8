// The cost card's rows: what the same token counts would have cost in the cloud.
import type { SavingsSummary } from '../../lib/records';
import { cloudCost, cloudPriceTable } from '../chat/page/cloud-prices';
import { figure } from './energy-figures';

export interface CloudComparisonRow {
  name: string;
  cost: string;
  /** Present only when the cloud would have cost more than the local run. */
  saved?: string;
}

export function cloudComparisonRows(savings: Partial<SavingsSummary>): CloudComparisonRow[] {
  const local = figure(savings.local_cost);
  const totals = {
    total_prompt_tokens: figure(savings.total_prompt_tokens),
    total_completion_tokens: figure(savings.total_completion_tokens),
  };
  return cloudPriceTable.map((price) => {
    const cost = cloudCost(price, totals);
    const saving = cost - local;
    return {
      name: price.name,
      cost: `$${cost.toFixed(4)}`,
      ...(saving > 0 ? { saved: `$${saving.toFixed(4)}` } : {}),
    };
  });
}
