import { LaterScreen } from '../placeholders/LaterScreen';

export function DataSourcesPage() {
  return <LaterScreen title="Data Sources" summary="Connectors, knowledge uploads, messaging channels and memory." />;
}
