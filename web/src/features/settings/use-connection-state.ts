import { useEffect, useState } from 'react';
import { checkHealth, getNetworkSettings, messageOf, setNetworkPolicy } from '../../lib/api';

/** Health and the network policy, asked once when the page opens. */
export function useConnectionState(onPolicyKept: () => void) {
  const [healthy, setHealthy] = useState<boolean | null>(null);
  // null: pending, or the request failed; both show as off.
  const [allowInternet, setAllowInternet] = useState<boolean | null>(null);
  // Why the last change of the policy did not reach the server.
  const [policyFailure, setPolicyFailure] = useState<string | null>(null);

  useEffect(() => {
    let alive = true;
    void checkHealth().then((answer) => alive && setHealthy(answer));
    getNetworkSettings()
      .then((answer) => alive && setAllowInternet(answer.allow_internet === true))
      .catch(() => {
        // Stays off until a click succeeds.
      });
    return () => {
      alive = false;
    };
  }, []);

  const toggleInternet = async () => {
    const next = allowInternet !== true;
    setPolicyFailure(null);
    try {
      await setNetworkPolicy(next);
      setAllowInternet(next);
      onPolicyKept();
    } catch (error) {
      console.error('Failed to update network policy', error);
      setPolicyFailure(messageOf(error));
    }
  };

  return { healthy, allowInternet, policyFailure, toggleInternet };
}
