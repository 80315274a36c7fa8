import type { CSSProperties } from 'react';
import { CircleCheck, Info, LoaderCircle, OctagonX, TriangleAlert } from 'lucide-react';
import { Toaster } from 'sonner';

const toastPalette = {
  '--normal-bg': 'var(--popover)',
  '--normal-text': 'var(--popover-foreground)',
  '--normal-border': 'var(--border)',
  '--border-radius': 'var(--radius)',
} as CSSProperties;

/** The one place where every screen's toasts appear. */
export function ToastHost() {
  return (
    <Toaster
      position="bottom-right"
      className="toaster group"
      style={toastPalette}
      icons={{
        success: <CircleCheck className="size-4" />,
        info: <Info className="size-4" />,
        warning: <TriangleAlert className="size-4" />,
        error: <OctagonX className="size-4" />,
        loading: <LoaderCircle className="size-4 animate-spin" />,
      }}
      toastOptions={{ classNames: { toast: 'cn-toast' } }}
    />
  );
}
