/** What a stored secret looks like on screen: never the whole of it, at most its last four characters. */
export function maskSecret(secret: string): string {
  return secret.length >= 12 ? `••••${secret.slice(-4)}` : '••••';
}
