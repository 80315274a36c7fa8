import { describe, expect, it } from 'vitest';
import { checkOptIn } from './opt-in-rules';
import { containsProfanity, profanityList } from './profanity';

const GOOD_EMAIL = 'a@b.co';

describe('leaderboard sign-up checks', () => {
  it.each([
    // [name field, email field, expected error or null when accepted]
    ['Ada', GOOD_EMAIL, null],
    ['   ', GOOD_EMAIL, 'Please enter a display name'],
    ['A', GOOD_EMAIL, 'Name must be 2-30 characters'],
    ['  A  ', GOOD_EMAIL, 'Name must be 2-30 characters'],
    [`  ${'x'.repeat(30)}  `, GOOD_EMAIL, null],
    ['x'.repeat(31), GOOD_EMAIL, 'Name must be 2-30 characters'],
    // An emoji is two code units: 15 of them are the most a name may hold.
    ['😀'.repeat(16), GOOD_EMAIL, 'Name must be 2-30 characters'],
    ['Shitake Fan', GOOD_EMAIL, 'Please choose a different name'],
    ['xX_fuck3r_Xx', GOOD_EMAIL, 'Please choose a different name'],
    ['PORN99', GOOD_EMAIL, 'Please choose a different name'],
    ['12345', GOOD_EMAIL, null],
    ['Ünïcødé Ñame', GOOD_EMAIL, null],
    ['Ada', 'a@b.c', null],
    ['Ada', '  first.last@mail.example.org  ', null],
    ['Ada', '', 'Please enter a valid email address'],
    ['Ada', 'a@bc', 'Please enter a valid email address'],
    ['Ada', 'a b@c.d', 'Please enter a valid email address'],
    ['Ada', '@b.c', 'Please enter a valid email address'],
    ['Ada', 'a@@b.c', 'Please enter a valid email address'],
    // Checks run in order: the name's error hides the address's.
    ['A', 'not-an-address', 'Name must be 2-30 characters'],
  ])('name %j, email %j → %j', (name, email, error) => {
    const result = checkOptIn(name, email);
    if (error === null) {
      expect(result).toEqual({ displayName: name.trim(), email: email.trim() });
    } else {
      expect(result).toEqual({ error });
    }
  });

  it('finds an entry inside a longer word and across separators, and nothing in clean text', () => {
    expect(containsProfanity('classic title')).toBe(true); // "tit" inside "title"
    expect(containsProfanity('sh!t')).toBe(false); // "!" splits it into "sh" and "t"
    expect(containsProfanity('__BITCH__')).toBe(true);
    expect(containsProfanity('Grace Hopper')).toBe(false);
    expect(containsProfanity('')).toBe(false);
  });

  it('keeps a list of 75 lower-case words of 3 to 12 letters, nine holding another, three of three letters', () => {
    const entries = [...profanityList];
    expect(entries).toHaveLength(75);
    expect(entries.every((entry) => /^[a-z]{3,12}$/.test(entry))).toBe(true);
    expect(entries.filter((entry) => entries.some((other) => other !== entry && entry.includes(other)))).toHaveLength(9);
    expect(entries.filter((entry) => entry.length === 3)).toHaveLength(3);
  });
});
