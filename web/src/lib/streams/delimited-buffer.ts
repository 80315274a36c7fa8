// Accumulates streamed text and hands back the pieces that end in a delimiter.
//
// Text without a delimiter is kept as a list of pieces and never searched
// again: each push looks only at the new text plus the few characters before
// it that could start a delimiter, so a long run of text without one stays
// linear instead of being rescanned on every chunk.
export class DelimitedBuffer {
  private pieces: string[] = [];
  private size = 0;

  constructor(private readonly delimiter: string) {
    if (delimiter === '') throw new Error('DelimitedBuffer needs a non-empty delimiter');
  }

  /** Adds text; returns every complete piece (delimiter removed), oldest first. */
  push(text: string): string[] {
    if (text === '') return [];
    const overlap = Math.min(this.size, this.delimiter.length - 1);
    const probe = this.lastChars(overlap) + text;
    const firstInProbe = probe.indexOf(this.delimiter);
    if (firstInProbe === -1) {
      this.pieces.push(text);
      this.size += text.length;
      return [];
    }
    const whole = this.pieces.join('') + text;
    const complete: string[] = [];
    let start = 0;
    let cut = this.size - overlap + firstInProbe;
    while (cut !== -1) {
      complete.push(whole.slice(start, cut));
      start = cut + this.delimiter.length;
      cut = whole.indexOf(this.delimiter, start);
    }
    const rest = whole.slice(start);
    this.pieces = rest === '' ? [] : [rest];
    this.size = rest.length;
    return complete;
  }

  /** The text after the last delimiter. */
  remainder(): string {
    return this.pieces.join('');
  }

  private lastChars(count: number): string {
    if (count === 0) return '';
    let tail = '';
    for (let i = this.pieces.length - 1; i >= 0 && tail.length < count; i--) {
      tail = (this.pieces[i] ?? '') + tail;
    }
    return tail.slice(-count);
  }
}
