// Following a long answer in the desktop window (WebKitGTK, which does not
// anchor the scroll position). Prints figures; asserts nothing.
//   scripts/with-display.sh node web/bench/desktop/follow.mjs [build folder] [--chars 60000] [--runs 3]
// A long mixed answer (headings, paragraphs, numbered lists with bold words,
// 8-row tables, code fences of 6 to 150 lines, inline and display
// mathematics) streams at 8 pieces of 4 characters every 4 ms into a new chat
// and into a conversation of 500 messages of the real interface in the
// program's window (started from the build folder with a fresh home, in a
// network namespace of its own). Per run: the largest distance from the
// visible bottom of the message area to the end of its content, sampled after
// each change of the content's size is laid out, during the stream and 2 s
// after it (goal <= 100 px), and how many samples were over 100 px. The
// reader case scrolls 150 px up part-way (a wheel event, then the move), and
// reports how far the view moved while text arrived (goal 0) and how far from
// the end it was (goal > 100); then it scrolls back to the end, and the
// distances after that are the ones reported. Two more cases make inputs
// that scroll nothing of the message area while the answer streams into a
// new chat: a sideways swipe over a wide code block, and a press on the blank
// part of the area beside the messages (goal <= 100 px throughout).
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { spread } from './support.mjs';
import { bundlePageScript, commandLine, pageEnd, withWindow } from './window.mjs';

const { buildFolder, option } = commandLine();
const chars = option('chars', 60000);
const runs = option('runs', 3);

const work = mkdtempSync(path.join(tmpdir(), 'kav-follow-'));
const script = await bundlePageScript(work, 'follow-probe.ts');

const measure = (config) =>
  withWindow({ work, buildFolder, script, configName: '__kavFollowConfig', config: { chars, ...config } }, (child) => pageEnd(child));

const cases = {
  'a new chat': { history: false, reader: false },
  'a conversation of 500 messages': { history: true, reader: false },
  'a new chat, the reader scrolls 150 px up and back': { history: false, reader: true },
  'a new chat, a sideways swipe over a wide code block': { history: false, reader: false, input: 'swipe' },
  'a new chat, a press beside the messages': { history: false, reader: false, input: 'press' },
};
const results = Object.fromEntries(Object.keys(cases).map((name) => [name, []]));
try {
  for (let run = 0; run < runs; run++) {
    for (const [name, config] of Object.entries(cases)) results[name].push(await measure(config));
    console.log(`run ${run + 1} of ${runs} done (load ${readFileSync('/proc/loadavg', 'utf8').split(' ')[0]})`);
  }
} finally {
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

console.log(`== following a ${chars}-character answer in the desktop window (${buildFolder}); min / median / max of ${runs} runs`);
const row = (label, text) => console.log(`  ${label.padEnd(52)} ${text}`);
for (const [name, ends] of Object.entries(results)) {
  console.log(`  ${name}:`);
  row('largest distance from the end', `${spread(ends.map((e) => e.worst), 0, ' px')}   goal <= 100 px`);
  row('samples over 100 px', spread(ends.map((e) => e.over100)));
  row('samples (frames counted)', `${spread(ends.map((e) => e.samples))} (${spread(ends.map((e) => e.frames))})`);
  if (ends[0]?.input) row('the input', ends.map((e) => JSON.stringify(e.input)).join(' '));
  if (ends[0]?.reader) {
    row('view moved while text arrived, 150 px up', `${spread(ends.map((e) => e.reader.movedPx), 0, ' px')}   goal 0`);
    row('distance from the end there', `${spread(ends.map((e) => e.reader.awayPx), 0, ' px')}   goal > 100 px`);
  }
}
