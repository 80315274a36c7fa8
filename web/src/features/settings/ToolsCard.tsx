import type { SearchProvider } from '../../lib/api';
import { NotSaved, PlainButton, SavedNote, Select, type Choice } from './controls';
import { SecretInput } from './SecretInput';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useSearchKey } from './use-search-key';

const providers: ReadonlyArray<Choice<SearchProvider>> = [
  { value: 'serpapi', label: 'SerpAPI' },
  { value: 'tavily', label: 'Tavily' },
];

export function ToolsCard() {
  const { key, setKey, provider, setProvider, saved, failure, save } = useSearchKey();
  return (
    <SettingsSection title="Tools">
      <SettingRow
        label="Web Search"
        description={failure === null ? 'SerpAPI or Tavily key for web search tool' : <NotSaved reason={failure} />}
      >
        <SecretInput label="Web search API key" value={key} placeholder="API key..." onChange={setKey} className="w-40" />
        <Select label="Search provider" value={provider} choices={providers} onChange={setProvider} />
        <PlainButton onClick={() => void save()}>Save</PlainButton>
        <SavedNote shown={saved} />
      </SettingRow>
    </SettingsSection>
  );
}
