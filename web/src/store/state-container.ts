// A minimal observable state container with a React binding.
import { useSyncExternalStore } from 'react';

export type Listener<T> = (state: T, previous: T) => void;
export type SetState<T> = (partial: Partial<T> | T | ((state: T) => Partial<T> | T), replace?: boolean) => void;

export interface StateContainer<T> {
  getState(): T;
  getInitialState(): T;
  setState: SetState<T>;
  subscribe(listener: Listener<T>): () => void;
}

export function createStateContainer<T extends object>(
  initializer: (set: SetState<T>, get: () => T) => T,
): StateContainer<T> {
  let state: T;
  const listeners = new Set<Listener<T>>();

  const setState: SetState<T> = (partial, replace) => {
    const result = typeof partial === 'function' ? (partial as (s: T) => Partial<T> | T)(state) : partial;
    if (Object.is(result, state)) return;
    const previous = state;
    state =
      replace || typeof result !== 'object' || result === null
        ? (result as T)
        : (Object.assign({}, state, result) as T);
    listeners.forEach((listener) => listener(state, previous));
  };

  const getState = (): T => state;
  state = initializer(setState, getState);
  const initialState = state;

  return {
    getState,
    getInitialState: () => initialState,
    setState,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

const identity = <T>(value: T): T => value;

export type BoundStore<T> = StateContainer<T> & {
  (): T;
  <U>(selector: (state: T) => U): U;
};

/** The hook form: components select a slice and re-render when it changes. */
export function bindToReact<T extends object>(container: StateContainer<T>): BoundStore<T> {
  function useBoundStore<U>(selector: (state: T) => U = identity as (state: T) => U): U {
    return useSyncExternalStore(
      container.subscribe,
      () => selector(container.getState()),
      () => selector(container.getInitialState()),
    );
  }
  return Object.assign(useBoundStore, container) as BoundStore<T>;
}
