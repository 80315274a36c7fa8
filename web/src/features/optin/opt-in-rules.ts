// The checks a leaderboard sign-up passes, in order; the first failure wins.
import { containsProfanity } from './profanity';

const EMAIL_FORM = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const NAME_MIN_LENGTH = 2;
export const NAME_MAX_LENGTH = 30;

export function isValidEmail(text: string): boolean {
  return EMAIL_FORM.test(text.trim());
}

export interface OptInAnswer {
  displayName: string;
  email: string;
}

/** The trimmed answer, or the error text to show. Lengths count UTF-16 code units. */
export function checkOptIn(nameField: string, emailField: string): OptInAnswer | { error: string } {
  const displayName = nameField.trim();
  const email = emailField.trim();
  if (displayName === '') return { error: 'Please enter a display name' };
  if (displayName.length < NAME_MIN_LENGTH || displayName.length > NAME_MAX_LENGTH) {
    return { error: 'Name must be 2-30 characters' };
  }
  if (containsProfanity(displayName)) return { error: 'Please choose a different name' };
  if (email === '' || !isValidEmail(email)) return { error: 'Please enter a valid email address' };
  return { displayName, email };
}
