// The sources tab before its first list: placeholders while it loads, or why
// it could not be loaded and a way to ask again (the poll keeps asking too).
import { errorText, secondaryButtonClass, secondaryText } from '../classes';

const SKELETON_OPACITIES = [0.6, 0.52, 0.44, 0.36];

export interface SourcesLoadingProps {
  loadError: string | null;
  onRetry(): void;
}

export function SourcesLoading({ loadError, onRetry }: SourcesLoadingProps) {
  if (loadError) {
    return (
      <div className="flex flex-wrap items-center gap-3 text-sm">
        <span className={errorText} role="alert">
          Could not load the sources: {loadError}
        </span>
        <button type="button" className={secondaryButtonClass} onClick={onRetry}>
          Try again
        </button>
      </div>
    );
  }
  return (
    <div>
      <h3 className={`mb-3 text-sm ${secondaryText}`}>Loading sources…</h3>
      <div className="flex flex-col gap-2">
        {SKELETON_OPACITIES.map((opacity) => (
          <div key={opacity} className="hud-panel data-skeleton h-[60px]" style={{ opacity }} />
        ))}
      </div>
    </div>
  );
}
