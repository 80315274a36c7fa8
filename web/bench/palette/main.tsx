// Benchmark page: the real palette and the frame's shortcut hook over a store
// seeded with installed models. Times are taken inside the page, from the key
// event's own time stamp to when the work it caused is laid out.
import '../../src/styles/index.css';
import { createRoot } from 'react-dom/client';
import { useShortcuts } from '../../src/features/frame/app/use-shortcuts';
import { ModelPalette } from '../../src/features/palette/ModelPalette';
import { useAppStore } from '../../src/store';

const FAMILIES = ['llama3.2', 'qwen2.5-coder', 'mistral', 'gemma2', 'phi3', 'deepseek-coder', 'codellama', 'starcoder2'];
const SIZES = ['1b', '3b', '7b', '13b', '34b'];

function modelIds(count: number): string[] {
  return Array.from({ length: count }, (_, i) => `${FAMILIES[i % FAMILIES.length]}-v${i}:${SIZES[i % SIZES.length]}`);
}

function Bench() {
  useShortcuts();
  const open = useAppStore((s) => s.commandPaletteOpen);
  return open ? <ModelPalette /> : null;
}

interface Sample {
  /** Key event to the caused work laid out (script, style, layout). */
  workMs: number;
  /** Key event to the frame after it (adds paint and the wait for the frame). */
  frameMs: number;
}

// Listeners added after the page's own: they run once React has committed the key's update.
function nextSample(eventName: 'keydown' | 'input', ready: () => boolean): Promise<Sample> {
  return new Promise((resolve, reject) => {
    let start = 0;
    const onStart = (event: Event) => {
      if (eventName === 'input' || (event as KeyboardEvent).key === 'k') start = event.timeStamp;
    };
    const onDone = (event: Event) => {
      if (eventName === 'keydown' && (event as KeyboardEvent).key !== 'k') return;
      window.removeEventListener('keydown', onStart, true);
      window.removeEventListener(eventName, onDone);
      if (!ready()) {
        reject(new Error('the key caused no update'));
        return;
      }
      void document.body.offsetHeight;
      const workMs = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => resolve({ workMs, frameMs: performance.now() - start })));
    };
    window.addEventListener('keydown', onStart, true);
    window.addEventListener(eventName, onDone);
  });
}

declare global {
  interface Window {
    __paletteBench: {
      seed(count: number): void;
      /** Starts listening for the next sample; `sample` answers it. */
      expectOpen(): void;
      expectFilter(): void;
      sample(): Promise<Sample>;
      rowCount(): number;
    };
  }
}

// Set before the key is sent: input events and scripts reach the page on different channels.
let pending: Promise<Sample> = Promise.reject(new Error('no sample expected'));
pending.catch(() => {});

window.__paletteBench = {
  seed(count) {
    const store = useAppStore.getState();
    store.setCommandPaletteOpen(false);
    store.setModels(modelIds(count).map((id) => ({ id })));
    store.setSelectedModel(modelIds(count)[0] ?? '');
  },
  expectOpen() {
    pending = nextSample('keydown', () => document.querySelector('[role=dialog]') !== null);
  },
  expectFilter() {
    pending = nextSample('input', () => true);
  },
  sample: () => pending,
  rowCount: () => document.querySelectorAll('[role=option]').length,
};

createRoot(document.getElementById('root')!).render(<Bench />);
