// Removes a model's reasoning blocks from the text shown to the user.
// An opened block that is not yet closed stays, so a live answer does not
// flicker while the model is still inside its reasoning.
const THINK_BLOCK = /<think>[\s\S]*?<\/think>\s*/gi;
const LONE_CLOSE = /^[\s\S]*?<\/think>\s*/i;

export function stripThinking(text: string): string {
  let out = text.replace(THINK_BLOCK, '');
  if (/<\/think>/i.test(out)) out = out.replace(LONE_CLOSE, '');
  return out.trim();
}
