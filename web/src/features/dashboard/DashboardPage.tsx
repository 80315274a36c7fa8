import { LaterScreen } from '../placeholders/LaterScreen';

export function DashboardPage() {
  return <LaterScreen title="Dashboard" summary="Energy use, cost comparison, request traces and storage." />;
}
