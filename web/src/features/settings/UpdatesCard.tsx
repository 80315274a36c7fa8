import { RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { isAutoUpdateDisabled, setAutoUpdateDisabled } from '../update';
import { PlainButton, Switch } from './controls';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useManualUpdateCheck, type ManualCheck } from './use-manual-update-check';

const checkLabels: Record<ManualCheck, string> = {
  idle: 'Check now',
  checking: 'Checking...',
  available: 'Update available — see banner above',
  latest: 'Already up to date',
};

export function UpdatesCard() {
  const [automatic, setAutomatic] = useState(() => !isAutoUpdateDisabled());
  const [check, checkNow] = useManualUpdateCheck();

  const toggle = () => {
    const next = !automatic;
    setAutomatic(next);
    setAutoUpdateDisabled(!next);
  };

  return (
    <SettingsSection title="Updates">
      <SettingRow label="Auto-update" description="Check for new desktop builds automatically every 30 minutes">
        <Switch size="small" label="Auto-update" on={automatic} onToggle={toggle} />
      </SettingRow>
      <SettingRow label="Check for updates" description="Manually check for a new version right now">
        <PlainButton onClick={checkNow} disabled={check === 'checking'}>
          <RefreshCw size={14} className={check === 'checking' ? 'animate-spin' : undefined} />
          {checkLabels[check]}
        </PlainButton>
      </SettingRow>
    </SettingsSection>
  );
}
