import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore, type LogEntry } from '../../store';
import { LogsPage } from './LogsPage';

const at = (h: number, m: number, s: number) => new Date(2026, 11, 13, h, m, s).getTime();

function entry(partial: Partial<LogEntry>): LogEntry {
  return { timestamp: at(14, 5, 9), level: 'info', category: 'chat', message: 'hello', ...partial } as LogEntry;
}

describe('LogsPage', () => {
  const initial = useAppStore.getState();
  let writeText: ReturnType<typeof vi.fn>;

  beforeEach(() => {
    writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
  });

  afterEach(() => {
    cleanup();
    useAppStore.setState(initial, true);
  });

  it('explains the empty log', () => {
    render(<LogsPage />);
    expect(screen.getByText('0 entries')).toBeInTheDocument();
    expect(screen.getByText(/No log entries yet/)).toBeInTheDocument();
  });

  it('counts without a singular form and colours category and message by level', () => {
    useAppStore.setState({
      logEntries: [
        entry({ level: 'warn' as LogEntry['level'], category: 'model', message: 'slow' }),
        entry({ level: 'trace' as LogEntry['level'], category: 'tool', message: 'odd' }),
      ],
    });
    const { rerender } = render(<LogsPage />);
    expect(screen.getByText('2 entries')).toBeInTheDocument();
    expect(screen.getByText('[model]')).toHaveStyle({ color: 'var(--color-warning)' });
    expect(screen.getByText('slow')).toHaveStyle({ color: 'var(--color-warning)' });
    expect(screen.getByText('[tool]')).toHaveStyle({ color: 'var(--color-text)' });

    act(() => useAppStore.setState({ logEntries: [entry({})] }));
    rerender(<LogsPage />);
    expect(screen.getByText('1 entries')).toBeInTheDocument();
  });

  it('copies the whole log as text and clears it', () => {
    useAppStore.setState({
      logEntries: [
        entry({ level: 'error', category: 'model', message: 'Download failed for llama3.2:1b: Failed to pull model: not found' }),
      ],
    });
    render(<LogsPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Copy All' }));
    expect(writeText).toHaveBeenCalledWith(
      '14:05:09 [error] [model] Download failed for llama3.2:1b: Failed to pull model: not found',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.getByText('0 entries')).toBeInTheDocument();
  });

  it('shows the newest 500 of 600 writes, oldest first', () => {
    const { addLogEntry } = useAppStore.getState();
    for (let i = 1; i <= 600; i++) addLogEntry(entry({ message: `entry ${i}` }));
    render(<LogsPage />);
    expect(screen.getByText('500 entries')).toBeInTheDocument();
    const lines = screen.getByTestId('log-area').querySelectorAll(':scope > div.whitespace-pre-wrap');
    expect(lines).toHaveLength(500);
    expect(lines[0]).toHaveTextContent('entry 101');
  });

  it('a new entry in a full log adds one row and drops one, leaving the other rows untouched', async () => {
    const { addLogEntry } = useAppStore.getState();
    for (let i = 1; i <= 500; i++) addLogEntry(entry({ timestamp: at(14, 0, 0) + i * 1000, message: `entry ${i}` }));
    render(<LogsPage />);
    const area = screen.getByTestId('log-area');
    const kept = screen.getByText('entry 250');
    const records: MutationRecord[] = [];
    const observer = new MutationObserver((list) => records.push(...list));
    observer.observe(area, { childList: true, subtree: true, characterData: true });

    act(() => addLogEntry(entry({ timestamp: at(15, 0, 0), message: 'entry 501' })));
    await Promise.resolve();
    records.push(...observer.takeRecords());
    observer.disconnect();

    expect(screen.getByText('500 entries')).toBeInTheDocument();
    expect(screen.getByText('entry 250')).toBe(kept);
    expect(screen.queryByText('entry 1')).toBeNull();
    const added = records.reduce((n, r) => n + r.addedNodes.length, 0);
    const removed = records.reduce((n, r) => n + r.removedNodes.length, 0);
    expect({ added, removed, changedTexts: records.filter((r) => r.type === 'characterData').length }).toEqual({
      added: 1,
      removed: 1,
      changedTexts: 0,
    });
  });
});
