import { LaterScreen } from '../placeholders/LaterScreen';

export function AgentsPage() {
  return <LaterScreen title="Agents" summary="The coordinator and its specialist agents with their skills." />;
}
