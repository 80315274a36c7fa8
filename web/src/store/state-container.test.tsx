import { describe, expect, it, vi } from 'vitest';
import { act, render } from '@testing-library/react';
import { bindToReact, createStateContainer } from './state-container';

interface Counter {
  count: number;
  label: string;
}

const make = () => createStateContainer<Counter>(() => ({ count: 0, label: 'a' }));

describe('createStateContainer', () => {
  const cases: Array<{
    name: string;
    update: (container: ReturnType<typeof make>) => void;
    state: unknown;
    notified: boolean;
  }> = [
    { name: 'a partial merges', update: (c) => c.setState({ count: 1 }), state: { count: 1, label: 'a' }, notified: true },
    {
      name: 'a function receives the state and merges',
      update: (c) => c.setState((s) => ({ count: s.count + 5 })),
      state: { count: 5, label: 'a' },
      notified: true,
    },
    {
      name: 'replace takes the result whole',
      update: (c) => c.setState({ count: 9 } as Counter, true),
      state: { count: 9 },
      notified: true,
    },
    {
      name: 'the very same object changes nothing',
      update: (c) => c.setState((s) => s),
      state: { count: 0, label: 'a' },
      notified: false,
    },
    {
      name: 'an equal but new object still notifies',
      update: (c) => c.setState((s) => ({ ...s })),
      state: { count: 0, label: 'a' },
      notified: true,
    },
    {
      name: 'a result that is not an object replaces the state',
      update: (c) => c.setState(7 as unknown as Counter),
      state: 7,
      notified: true,
    },
  ];
  for (const { name, update, state, notified } of cases) {
    it(name, () => {
      const container = make();
      const before = container.getState();
      const listener = vi.fn();
      container.subscribe(listener);
      update(container);
      expect(container.getState()).toEqual(state);
      expect(container.getInitialState()).toBe(before);
      if (notified) expect(listener).toHaveBeenCalledWith(container.getState(), before);
      else expect(listener).not.toHaveBeenCalled();
    });
  }

  it('merging makes a fresh object', () => {
    const container = make();
    const before = container.getState();
    container.setState({ count: 1 });
    expect(container.getState()).not.toBe(before);
    expect(before.count).toBe(0);
  });

  it('unsubscribe stops notifications', () => {
    const container = make();
    const listener = vi.fn();
    const unsubscribe = container.subscribe(listener);
    unsubscribe();
    container.setState({ count: 1 });
    expect(listener).not.toHaveBeenCalled();
  });
});

describe('bindToReact', () => {
  it('re-renders a component only when its selected slice changes', () => {
    const store = bindToReact(make());
    let renders = 0;
    function Label() {
      renders++;
      return <span>{store((s) => s.label)}</span>;
    }
    const view = render(<Label />);
    expect(view.getByText('a')).toBeInTheDocument();
    act(() => store.setState({ count: 3 }));
    expect(renders).toBe(1);
    act(() => store.setState({ label: 'b' }));
    expect(view.getByText('b')).toBeInTheDocument();
    expect(renders).toBe(2);
  });
});
