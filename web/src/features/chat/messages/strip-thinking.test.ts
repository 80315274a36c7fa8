import { describe, expect, it } from 'vitest';
import { stripThinking } from './strip-thinking';

describe('stripThinking', () => {
  it.each([
    ['Hi <think>plan</think> there', 'Hi there'],
    ['<THINK>a</Think>\n\nAnswer', 'Answer'],
    ['<think>a</think>x<think>b</think>  y', 'xy'],
    ['reasoning without an opening tag</think>\n  The answer', 'The answer'],
    ['Answer <think>still going', 'Answer <think>still going'],
    ['  plain  ', 'plain'],
  ])('%j -> %j', (input, output) => {
    expect(stripThinking(input)).toBe(output);
  });
});
