// Fails the whole browser suite at once, with the fix in the message, when
// the stand-in server or the browser is missing: a silent skip would hide it.
import { existsSync } from 'node:fs';
import { CHROMIUM_PATH } from './browser';
import { standinPaths } from './standin';

export default function checkPrerequisites(): void {
  standinPaths();
  if (!existsSync(CHROMIUM_PATH)) {
    throw new Error(`Chromium not found at ${CHROMIUM_PATH}: install the Debian package "chromium".`);
  }
}
