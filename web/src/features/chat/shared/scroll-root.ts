// The scrolling element that holds the messages, for parts that draw lazily.
import { createContext, type RefObject } from 'react';

export const ScrollRootContext = createContext<RefObject<HTMLElement | null> | null>(null);
