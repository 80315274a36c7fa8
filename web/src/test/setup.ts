// Shared set-up for every unit test: DOM matchers and a clean page-local storage.
import '@testing-library/jest-dom/vitest';
import { afterEach } from 'vitest';

afterEach(() => {
  window.localStorage.clear();
});
