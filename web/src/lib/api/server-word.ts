// What the desktop program last said about its own server: whether the
// listener on the server's address is this user's server and healthy (its
// check_health), and how the boot goes (get_backend_boot_status). Inside the
// desktop the page trusts that address on this word only (see `serverFetch`).

export interface BootWord {
  state: string;
  message: string | null;
}

export interface ServerWord {
  /** check_health's last answer: true only for this user's healthy server. */
  trusted: boolean;
  /** The last boot status, or null before the first. */
  boot: BootWord | null;
}

let word: ServerWord = { trusted: false, boot: null };
const listeners = new Set<() => void>();
let healthInFlight: Promise<boolean> | null = null;

function publish(next: ServerWord): void {
  if (next.trusted === word.trusted && next.boot?.state === word.boot?.state && next.boot?.message === word.boot?.message) {
    return;
  }
  word = next;
  for (const listener of listeners) listener();
}

export function currentServerWord(): ServerWord {
  return word;
}

export function subscribeServerWord(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/**
 * Asks the program with `ask` and keeps its answer. Callers that come while
 * a question is out share its answer, so answers are kept in the order asked.
 */
export function shareHealthQuestion(ask: () => Promise<boolean>): Promise<boolean> {
  if (healthInFlight) return healthInFlight;
  const question = ask().then(
    (answer) => {
      publish({ ...word, trusted: answer });
      return answer;
    },
    () => {
      publish({ ...word, trusted: false });
      return false;
    },
  );
  healthInFlight = question;
  void question.finally(() => {
    if (healthInFlight === question) healthInFlight = null;
  });
  return question;
}

export function recordBootWord(boot: BootWord | null): void {
  publish({ ...word, boot });
}

/** Test hook: forget everything the program said. */
export function resetServerWordForTests(): void {
  word = { trusted: false, boot: null };
  healthInFlight = null;
  for (const listener of listeners) listener();
}
