// "Search Memory": a query and its scored results.
import { useRef, useState } from 'react';
import { Loader2, Search } from 'lucide-react';
import { searchMemory } from '../../../lib/api';
import { inputClass, primaryButtonClass, secondaryText } from '../classes';
import { MemoryCard } from './MemoryCards';
import { resultPreview, scoreTone, type ScoreTone } from './memory-format';

interface MemoryResult {
  content?: string;
  score?: number;
  metadata?: { source?: unknown };
}

const TONE_CLASSES: Record<ScoreTone, string> = {
  success: 'bg-[color-mix(in_srgb,var(--color-success)_14%,transparent)] text-[var(--color-success)]',
  warning: 'bg-[color-mix(in_srgb,var(--color-warning)_14%,transparent)] text-[var(--color-warning)]',
  tertiary: 'bg-[var(--color-bg-tertiary)] text-[var(--color-text-secondary)]',
};

export function SearchCard() {
  const [query, setQuery] = useState('');
  const [results, setResults] = useState<MemoryResult[]>([]);
  const [searched, setSearched] = useState(false);
  const [running, setRunning] = useState(false);
  const latest = useRef(0);

  const search = (): void => {
    if (running || query.trim() === '') return;
    const ticket = ++latest.current;
    setRunning(true);
    searchMemory(query.trim())
      .catch(() => [] as unknown[])
      .then((list) => {
        if (ticket !== latest.current) return;
        setResults(Array.isArray(list) ? (list as MemoryResult[]) : []);
        setSearched(true);
        setRunning(false);
      });
  };

  return (
    <MemoryCard icon={Search} title="Search Memory">
      <div className="flex gap-2">
        <input
          className={inputClass}
          placeholder="What are you looking for?"
          aria-label="What are you looking for?"
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          onKeyDown={(e) => e.key === 'Enter' && search()}
        />
        <button type="button" className={`${primaryButtonClass} shrink-0`} disabled={running || query.trim() === ''} onClick={search}>
          {running ? (
            <>
              <Loader2 size={14} className="animate-spin" aria-hidden /> Searching
            </>
          ) : (
            'Search'
          )}
        </button>
      </div>
      {searched && results.length === 0 && <p className={`mt-2 text-xs ${secondaryText}`}>No matching memories found</p>}
      {results.map((result, index) => (
        <div key={index} className="mt-2 rounded-lg border border-[var(--color-border)] p-2 text-xs">
          <p className="text-[var(--color-text)]">{resultPreview(result.content ?? '')}</p>
          <div className="mt-1 flex items-center gap-2">
            <span className={`rounded px-1.5 py-0.5 text-[10px] font-medium ${TONE_CLASSES[scoreTone(result.score ?? 0)]}`}>
              {Math.round((result.score ?? 0) * 100)}% match
            </span>
            {typeof result.metadata?.source === 'string' && <span className={secondaryText}>{result.metadata.source}</span>}
          </div>
        </div>
      ))}
    </MemoryCard>
  );
}
