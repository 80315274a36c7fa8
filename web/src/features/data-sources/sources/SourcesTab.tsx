// The "Data Sources" tab: connected sources with their sync state, and the
// sources on offer with their setup steps, forms and the upload panel.
import { useCallback, useRef, useState } from 'react';
import { disconnectConnector } from '../../../lib/connectors';
import { AvailableSources } from './AvailableSources';
import { ConnectedSources } from './ConnectedSources';
import { connectorSections } from './connector-list';
import { SourcesLoading } from './SourcesLoading';
import { useConnectSource } from './use-connect-source';
import { useConnectorList } from './use-connector-list';

export function SourcesTab() {
  const { list, loadError, retryLoad, syncStates, refreshConnectors, refreshSyncStates, installList } = useConnectorList();
  const [expandedId, setExpandedId] = useState<string | null>(null);
  const [disconnectingId, setDisconnectingId] = useState<string | null>(null);
  const disconnecting = useRef(false);

  const onConnected = useCallback(() => {
    setExpandedId(null);
    void refreshConnectors();
    refreshSyncStates();
  }, [refreshConnectors, refreshSyncStates]);
  const connect = useConnectSource({ installList, onConnected });

  const disconnect = (id: string): void => {
    if (disconnecting.current) return;
    disconnecting.current = true;
    setDisconnectingId(id);
    disconnectConnector(id)
      .then(() => refreshConnectors())
      .catch(() => undefined) // the entry stays connected at the next refresh
      .finally(() => {
        disconnecting.current = false;
        setDisconnectingId(null);
      });
  };

  if (list === null) return <SourcesLoading loadError={loadError} onRetry={retryLoad} />;

  const { connected, available } = connectorSections(list);
  return (
    <div>
      {connected.length > 0 && (
        <ConnectedSources
          entries={connected}
          syncStates={syncStates}
          disconnectingId={disconnectingId}
          onDisconnect={disconnect}
          onSyncTriggered={() => void refreshConnectors()}
        />
      )}
      <AvailableSources
        entries={available}
        expandedId={expandedId}
        onToggle={(id) => setExpandedId((now) => (now === id ? null : id))}
        connect={connect}
        onConnect={(id, credentials) => void connect.connectSource(id, credentials)}
        onUploaded={() => void refreshConnectors()}
      />
    </div>
  );
}
