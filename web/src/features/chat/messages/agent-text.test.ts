import { describe, expect, it } from 'vitest';
import {
  agentAnswerBody,
  agentName,
  hasAgentSections,
  isAgentMessage,
  isAnalysisText,
  isThinkingForm,
  parseAgentSections,
  repairAgentText,
} from './agent-text';

describe('agent message recognition', () => {
  it.each([
    ['🤔 Coder agent is thinking...', true],
    ['✓ Coder Agent\n\nDone.', true],
    ['❌ Coder Agent\n\nEncountered an error while processing your request.', true],
    ['💭 Research_2 agent thinking...', true],
    ['🤔 Web-search agent is thinking...', false],
    ['Coder Agent', false],
    ['✓Coder Agent', false],
  ])('%j is an agent message: %s', (text, expected) => {
    expect(isAgentMessage(text)).toBe(expected);
  });

  it("finds the agent's name or falls back to Agent", () => {
    expect(agentName('✓ Coder Agent\n\nDone.')).toBe('Coder');
    expect(agentName('no marks here')).toBe('Agent');
  });

  it('takes the form from the first mark, not from the word thinking', () => {
    expect(isThinkingForm('🤔 Coder agent is thinking...')).toBe(true);
    expect(isThinkingForm('✓ Coder Agent\n\nI kept thinking about the cache.')).toBe(false);
    expect(isThinkingForm('✓ Coder Agent\n\nDone.', true)).toBe(true);
  });

  it('cuts the header line and blank line off an answer', () => {
    expect(agentAnswerBody('✓ Coder Agent\n\nDone.')).toBe('Done.');
    expect(agentAnswerBody('✓ Coder Agent  \n \nDone.')).toBe('Done.');
    expect(agentAnswerBody('🤔 Coder agent is thinking...')).toBe('🤔 Coder agent is thinking...');
  });
});

describe('analysis and sections', () => {
  const analysis =
    '## 🎯 Analysis Results\n\nIntro\n\n**Coder Agent:** wrote code\n\n**Web Search Agent:**\nfound pages\n**Inline Agent:** same section';
  it('recognises the analysis text and its sections', () => {
    expect(isAnalysisText(analysis)).toBe(true);
    expect(hasAgentSections(analysis)).toBe(true);
    expect(parseAgentSections(analysis)).toEqual([
      { name: 'Coder', text: 'wrote code' },
      { name: 'Web Search', text: 'found pages\n**Inline Agent:** same section' },
    ]);
  });

  it('skips sections without a name', () => {
    expect(parseAgentSections('** Agent:** lost\n\n**Coder Agent:** kept')).toEqual([{ name: 'Coder', text: 'kept' }]);
  });
});

describe('repairAgentText', () => {
  it.each([
    ['python\n```\nprint(1)\n```', '```python\nprint(1)\n```'],
    ['text\njavascript```\nx\n```', 'text\n```javascript\nx\n```'],
    ['markdown\n```\n# t\n```', '```\n# t\n```'],
    ['@Cacheab  le and s.leng th( and O( 1)', '@Cacheable and s.length( and O(1)'],
    ['a * * b', 'a ** b'],
    ['notjava\n```', 'notjava\n```'],
  ])('%j -> %j', (input, output) => {
    expect(repairAgentText(input)).toBe(output);
  });

  it('leaves asterisks inside code alone', () => {
    const text = 'bold * *x* * here\n```c\nint * * p = 0;\n```\nand `a * * b` inline * * end';
    expect(repairAgentText(text)).toBe('bold **x** here\n```c\nint * * p = 0;\n```\nand `a * * b` inline ** end');
  });
});
