import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';

const failures = { on: false, message: 'Broken view' };

function Fragile() {
  if (failures.on) {
    throw new Error(failures.message);
  }
  return <p>view works</p>;
}

describe('ErrorBoundary', () => {
  afterEach(cleanup);

  it.each([
    ['Broken view', 'Broken view'],
    ['', 'An unexpected error occurred.'],
  ])('shows the panel for an error "%s" and renders again on "Try again"', (message, shown) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    failures.on = true;
    failures.message = message;
    render(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText('Something went wrong')).toBeInTheDocument();
    expect(screen.getByText(shown)).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith('ErrorBoundary caught:', expect.any(Error), expect.any(String));

    failures.on = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(screen.getByText('view works')).toBeInTheDocument();
  });
});
