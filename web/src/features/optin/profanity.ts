// Display names go on a public board: a short list of offensive words, some
// cut to a stem, keeps the obvious ones off it.
export const profanityList: ReadonlySet<string> = new Set([
  'fag', 'cum', 'tit', 'fuck', 'fucker', 'fucking', 'motherfucker', 'shit', 'bullshit', 'bitch',
  'bastard', 'asshole', 'arsehole', 'dickhead', 'cunt', 'twat', 'wanker', 'bollocks', 'douche',
  'douchebag', 'dildo', 'penis', 'vagina', 'pussy', 'cock', 'cocksucker', 'blowjob', 'handjob',
  'rimjob', 'boner', 'slut', 'whore', 'hooker', 'skank', 'porn', 'porno', 'orgasm', 'ejacul',
  'masturbat', 'erection', 'testicle', 'scrotum', 'clitoris', 'nigger', 'nigga', 'chink', 'gook',
  'spic', 'kike', 'wetback', 'beaner', 'raghead', 'towelhead', 'tranny', 'retard', 'faggot',
  'dyke', 'coon', 'paki', 'rapist', 'semen', 'sperm', 'boobs', 'tits', 'jizz', 'spunk', 'prick',
  'bellend', 'sodomi', 'incest', 'felch', 'queef', 'smegma', 'nutsack', 'ballsack',
]);

/**
 * True when a word of the text is a listed entry or holds one anywhere inside
 * it. Only the letters a to z form words; everything else separates them, so
 * an entry glued to digits or punctuation is still found.
 */
export function containsProfanity(text: string): boolean {
  const words = text
    .toLowerCase()
    .replace(/[^a-z]/g, ' ')
    .split(/\s+/)
    .filter((word) => word !== '');
  return words.some((word) => {
    if (profanityList.has(word)) return true;
    for (const entry of profanityList) if (word.includes(entry)) return true;
    return false;
  });
}
