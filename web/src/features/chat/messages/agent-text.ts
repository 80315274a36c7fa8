// Recognises the texts that the coordinator writes for its agents and
// repairs the formatting slips that agents commonly make.

const MARKS = '(?:\u{1F914}|\u{1F4AD}|\u2713|\u274C)';
const WORD = '[\\p{L}\\p{N}_]+';
const AGENT_MESSAGE = new RegExp(`^${MARKS}\\s+${WORD}\\s+[Aa]gent`, 'u');
const AGENT_NAME = new RegExp(`${MARKS}\\s+(${WORD})\\s+[Aa]gent`, 'u');
const ANSWER_HEAD = new RegExp(`^${MARKS}\\s+${WORD}\\s+Agent[ \\t]*\\n[ \\t]*\\n`, 'u');
const THINKING_MARK = /^(?:\u{1F914}|\u{1F4AD})/u;
const ANALYSIS_HEAD = '## \u{1F3AF} Analysis Results';

export function isAgentMessage(text: string): boolean {
  return AGENT_MESSAGE.test(text);
}

export function isAnalysisText(text: string): boolean {
  return text.startsWith(ANALYSIS_HEAD);
}

export function agentName(text: string): string {
  return AGENT_NAME.exec(text)?.[1] ?? 'Agent';
}

/**
 * Thinking or answer form, decided by the mark that opens the text: a finished
 * answer that merely mentions "thinking" must still show its answer.
 */
export function isThinkingForm(text: string, thinking?: boolean): boolean {
  if (thinking !== undefined) return thinking;
  return THINKING_MARK.test(text);
}

export function agentAnswerBody(text: string): string {
  const head = ANSWER_HEAD.exec(text);
  return head ? text.slice(head[0].length) : text;
}

export interface AgentSection {
  name: string;
  text: string;
}

// A section head names its agent: "**Agent:**" alone is ordinary bold text.
const SECTION_HEAD = /\*\*\s*([^*\s][^*]*?)\s*Agent:\*\*/;
const SECTION_SPLIT = /\n[ \t]*\n(?=\*\*\s*[^*\s][^*]*?\s*Agent:\*\*)/;

export function hasAgentSections(text: string): boolean {
  return SECTION_HEAD.test(text);
}

/** Sections "**<name> Agent:**" in order; text before the first is dropped. */
export function parseAgentSections(text: string): AgentSection[] {
  const first = SECTION_HEAD.exec(text);
  if (!first) return [];
  const sections: AgentSection[] = [];
  for (const part of text.slice(first.index).split(SECTION_SPLIT)) {
    const head = SECTION_HEAD.exec(part);
    if (!head || head.index !== 0) continue;
    const name = (head[1] ?? '').trim();
    if (name === '') continue;
    sections.push({ name, text: part.slice(head[0].length).trim() });
  }
  return sections;
}

const LABELS = '(?:javascript|java|typescript|python|csharp|cpp|c|go|rust|sql|html|css|xml|json|yaml|bash|shell|sh)';
const LINE_START = '(?<=^|\\n)';

const REPAIRS: ReadonlyArray<[RegExp, string]> = [
  [new RegExp(`${LINE_START}(${LABELS})\\n\`\`\``, 'g'), '```$1'],
  [new RegExp(`${LINE_START}(${LABELS})\`\`\``, 'g'), '```$1'],
  [new RegExp(`${LINE_START}(?:less|markdown)\\n\`\`\``, 'g'), '```'],
  [/@Cacheab\s*le/g, '@Cacheable'],
  [/\.leng\s*th\(/g, '.length('],
  [/O\(\s*1\)/g, 'O(1)'],
];

const FENCE_LINE = /^[ \t]{0,3}(`{3,}|~{3,})/;
const INLINE_CODE = /(`+)[^`][\s\S]*?(?<!`)\1(?!`)|(`+)(?!`)/g;

/** Applies fn to the parts of markdown that are not code (fenced blocks and code spans). */
export function mapOutsideCode(text: string, fn: (prose: string) => string): string {
  const lines = text.split('\n');
  const out: string[] = [];
  let prose: string[] = [];
  let fence: string | null = null;
  const flushProse = () => {
    if (prose.length === 0) return;
    out.push(mapOutsideInlineCode(prose.join('\n'), fn));
    prose = [];
  };
  for (const line of lines) {
    const marker = FENCE_LINE.exec(line)?.[1];
    if (fence === null) {
      if (marker) {
        flushProse();
        fence = marker;
        out.push(line);
      } else {
        prose.push(line);
      }
    } else {
      out.push(line);
      if (marker && marker[0] === fence[0] && marker.length >= fence.length && line.trim() === marker) fence = null;
    }
  }
  flushProse();
  return out.join('\n');
}

function mapOutsideInlineCode(text: string, fn: (prose: string) => string): string {
  let result = '';
  let last = 0;
  for (const match of text.matchAll(INLINE_CODE)) {
    if (match[2] !== undefined) continue; // an unmatched run of backticks is plain text
    result += fn(text.slice(last, match.index)) + match[0];
    last = match.index + match[0].length;
  }
  return result + fn(text.slice(last));
}

export function repairAgentText(text: string): string {
  let out = text;
  for (const [pattern, replacement] of REPAIRS) out = out.replace(pattern, replacement);
  // "* *" becomes bold markers only in prose: inside code it is meaningful text.
  return mapOutsideCode(out, (prose) => prose.replace(/\*\s+\*/g, '**'));
}
