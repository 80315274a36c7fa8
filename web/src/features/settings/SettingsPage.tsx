import { LaterScreen } from '../placeholders/LaterScreen';

export function SettingsPage() {
  return <LaterScreen title="Settings" summary="Server address, keys, theme, speech, memory and your data." />;
}
