import { describe, expect, it } from 'vitest';
import { DelimitedBuffer } from './delimited-buffer';

describe('DelimitedBuffer', () => {
  it('finds a two-character delimiter split across pushes', () => {
    const buffer = new DelimitedBuffer('\n\n');
    expect(buffer.push('a\n')).toEqual([]);
    expect(buffer.push('\nb\n')).toEqual(['a']);
    expect(buffer.push('\n\n\nc')).toEqual(['b', '']);
    expect(buffer.remainder()).toBe('c');
  });

  it('keeps long text without a delimiter intact across many pushes', () => {
    const buffer = new DelimitedBuffer('\n');
    for (let i = 0; i < 5000; i++) expect(buffer.push('x')).toEqual([]);
    expect(buffer.push('y\nz')).toEqual(['x'.repeat(5000) + 'y']);
    expect(buffer.remainder()).toBe('z');
  });
});
