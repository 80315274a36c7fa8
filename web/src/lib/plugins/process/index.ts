// Page-side binding of the process plug-in.
import { invokeCommand, pluginCommandName } from '../../bridge';

/** Ends the program and starts it again. */
export function relaunch(): Promise<void> {
  return invokeCommand<void>(pluginCommandName('process', 'restart'));
}
