import { useCallback, useEffect, useState } from 'react';
import { listApprovals } from '../../../lib/api';
import type { ApprovalRequest } from './approval-tiers';

const APPROVALS_POLL_MS = 10_000;

/** Pending approval requests, polled every 10 s; failures keep the last list. */
export function useApprovals(): {
  approvals: ApprovalRequest[];
  remove: (id: string) => void;
} {
  const [approvals, setApprovals] = useState<ApprovalRequest[]>([]);

  useEffect(() => {
    let alive = true;
    const poll = () => {
      listApprovals().then(
        (list) => {
          if (alive) setApprovals(list as ApprovalRequest[]);
        },
        () => {},
      );
    };
    poll();
    const timer = setInterval(poll, APPROVALS_POLL_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, []);

  const remove = useCallback((id: string) => {
    setApprovals((list) => list.filter((item) => item.id !== id));
  }, []);

  return { approvals, remove };
}
