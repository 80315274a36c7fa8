import { describe, expect, it } from 'vitest';
import { LINES_PER_PIECE, longFenceText } from './fence-text';

const body = Array.from({ length: LINES_PER_PIECE + 1 }, (_, i) => `line ${i}`).join('\n');
const code = `${body}\n`;

describe('a long closed fence read without the parser', () => {
  // Anything the parser might read otherwise is left to it.
  it.each([
    ['backticks', `\`\`\`\n${body}\n\`\`\``, { code }],
    ['a language and trailing line feeds', `\`\`\`ts extra\n${body}\n\`\`\`\n\n`, { language: 'ts', code }],
    ['a longer closer, indented, with trailing spaces', `~~~\n${body}\n   ~~~~~  `, { code }],
    ['a shorter fence inside', `\`\`\`\`\n\`\`\`\n${body}\n\`\`\`\``, { code: `\`\`\`\n${code}` }],
    ['one piece of lines only', `\`\`\`\n${body.replace(/\nline 32$/, '')}\n\`\`\``, null],
    ['not closed', `\`\`\`\n${body}`, null],
    ['a closer of the other kind', `\`\`\`\n${body}\n~~~`, null],
    ['a shorter closer', `\`\`\`\`\n${body}\n\`\`\``, null],
    ['a closer indented four spaces', `\`\`\`\n${body}\n    \`\`\``, null],
    ['text after the closer', `\`\`\`\n${body}\n\`\`\`\nmore`, null],
    ['closed earlier', `\`\`\`\nx\n\`\`\`\n${body}\n\`\`\``, null],
    ['an indented opener', `  \`\`\`\n${body}\n\`\`\``, null],
    ['carriage returns', `\`\`\`\r\n${body}\r\n\`\`\``, null],
  ])('%s', (_name, block, expected) => {
    expect(longFenceText(block)).toEqual(expected);
  });
});
