// The memory tab: backend status, search, folder indexing and pasted text.
import { IndexFolderCard } from './IndexFolderCard';
import { MemoryStatusCard } from './MemoryStatusCard';
import { SearchCard } from './SearchCard';
import { StoreTextCard } from './StoreTextCard';
import { useMemoryStatus } from './use-memory-status';

export function MemoryTab() {
  const { status, error, refresh } = useMemoryStatus();
  return (
    <div className="flex flex-col gap-3">
      <MemoryStatusCard status={status} error={error} />
      <SearchCard />
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
        <IndexFolderCard onIndexed={refresh} />
        <StoreTextCard onStored={refresh} />
      </div>
    </div>
  );
}
