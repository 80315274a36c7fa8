import { describe, expect, it } from 'vitest';
import { catalogueRows, installedRows } from './palette-rows';

const ids = (rows: readonly { id: string }[]) => rows.map((row) => row.id);
const models = (...list: string[]) => list.map((id) => ({ id }));

describe('the catalogue lists what is not installed', () => {
  it.each([
    ['nothing installed: all four', [], '', ['llama3.2:1b', 'llama3.2:3b', 'qwen2.5-coder:7b', 'deepseek-coder:6.7b']],
    ['installed models are left out', ['llama3.2:3b', 'qwen2.5-coder:7b', 'mistral:7b'], '', ['llama3.2:1b', 'deepseek-coder:6.7b']],
    ['everything installed: none', ['llama3.2:1b', 'llama3.2:3b', 'qwen2.5-coder:7b', 'deepseek-coder:6.7b'], '', []],
    ['a search by description keeps the coders', [], 'code', ['qwen2.5-coder:7b', 'deepseek-coder:6.7b']],
    ['a search keeps no installed coder', ['deepseek-coder:6.7b'], 'CODE', ['qwen2.5-coder:7b']],
  ])('%s', (_name, installed, search, expected) => {
    expect(ids(catalogueRows(models(...installed), search))).toEqual(expected);
  });
});

describe('the installed tab', () => {
  it('filters by id whatever the case', () => {
    expect(ids(installedRows(models('llama3.2:3b', 'qwen2.5:7b'), 'LLAMA'))).toEqual(['llama3.2:3b']);
  });
});
