// The connect flow's state for the sources tab: which connector is being
// connected, its progress line and the last failure. One connector connects
// at a time. Leaving the tab, or Cancel, ends a running flow; nothing it would
// have set afterwards is set.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ConnectorState } from '../../../lib/records';
import { connectFailureText, runConnectFlow } from './connect-flow';
import type { Credentials } from './credentials';

export interface ConnectFailure {
  id: string;
  text: string;
}

export interface ConnectSourceState {
  busy: boolean;
  connectingId: string | null;
  progress: string;
  failure: ConnectFailure | null;
  connectSource(id: string, credentials: Credentials): Promise<void>;
  /** Stops waiting for the running connect (a sign-in may take up to 180 s). */
  cancel(): void;
}

export interface ConnectSourceHooks {
  installList(list: readonly ConnectorState[]): void;
  /** After a successful connect: collapse the card and refresh the list and sync states. */
  onConnected(): void;
}

export function useConnectSource(hooks: ConnectSourceHooks): ConnectSourceState {
  const [connectingId, setConnectingId] = useState<string | null>(null);
  const [progress, setProgress] = useState('');
  const [failure, setFailure] = useState<ConnectFailure | null>(null);
  const running = useRef<AbortController | null>(null);
  const hooksRef = useRef(hooks);
  hooksRef.current = hooks;

  useEffect(() => () => running.current?.abort(), []);

  const connectSource = useCallback(async (id: string, credentials: Credentials) => {
    if (running.current) return;
    const flow = new AbortController();
    running.current = flow;
    setConnectingId(id);
    setFailure(null);
    try {
      await runConnectFlow(id, credentials, {
        signal: flow.signal,
        report: (text) => {
          if (!flow.signal.aborted) setProgress(text);
        },
        installList: (list) => hooksRef.current.installList(list),
      });
      if (!flow.signal.aborted) hooksRef.current.onConnected();
    } catch (error) {
      if (!flow.signal.aborted) setFailure({ id, text: connectFailureText(id, error) });
    } finally {
      if (!flow.signal.aborted) {
        setConnectingId(null);
        setProgress('');
      }
      if (running.current === flow) running.current = null;
    }
  }, []);

  const cancel = useCallback(() => {
    const flow = running.current;
    if (!flow) return;
    running.current = null;
    flow.abort();
    setConnectingId(null);
    setProgress('');
  }, []);

  return { busy: connectingId !== null, connectingId, progress, failure, connectSource, cancel };
}
