// The orb shows the assistant at work even while its window is not focused:
// listening, thinking and speaking move on then, and only the idle pulse holds
// still. The chat input never hands the orb "speaking", so no page shows it
// and this is where that state is seen.
import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCSSAnimation } from '../../../test/fake-css-animation';
import { AvatarOrb, type AvatarState } from './AvatarOrb';

describe('AvatarOrb in a window without the focus', () => {
  const pulse = new FakeCSSAnimation('pulse-strong');

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    vi.stubGlobal('CSSAnimation', FakeCSSAnimation);
    vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    Object.assign(pulse, { currentTime: null, paused: false });
    HTMLElement.prototype.getAnimations = () => [pulse] as unknown as Animation[];
  });
  afterEach(() => {
    delete (HTMLElement.prototype as Partial<HTMLElement>).getAnimations;
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it.each<[AvatarState, boolean]>([
    ['idle', false],
    ['listening', true],
    ['thinking', true],
    ['speaking', true],
  ])('%s: its pulse moves on: %s', (state, moves) => {
    const { unmount } = render(<AvatarOrb state={state} />);
    vi.advanceTimersByTime(1000);
    expect(pulse.paused).toBe(true);
    expect(pulse.currentTime !== null && pulse.currentTime > 0).toBe(moves);
    unmount();
  });
});
