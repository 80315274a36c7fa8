import { useState } from 'react';
import { isDesktopShell } from '../../lib/api';
import { DesktopWelcome } from './DesktopWelcome';
import { HostedWelcome } from './HostedWelcome';
import { InstallGuide } from './InstallGuide';
import { detectPageMode } from './page-mode';

interface GetStartedPageProps {
  onDismiss: () => void;
}

/** The first page: what it offers depends on where the interface runs, decided once per visit. */
export function GetStartedPage({ onDismiss }: GetStartedPageProps) {
  const [mode] = useState(() => detectPageMode(isDesktopShell(), window.location.hostname));
  return (
    <div className="h-full overflow-y-auto">
      <div className="mx-auto w-full max-w-[42rem] px-6 py-16" data-page-mode={mode}>
        {mode === 'desktop' && <DesktopWelcome onDismiss={onDismiss} />}
        {mode === 'selfhosted' && <InstallGuide onDismiss={onDismiss} />}
        {mode === 'hosted' && <HostedWelcome onDismiss={onDismiss} />}
      </div>
    </div>
  );
}
