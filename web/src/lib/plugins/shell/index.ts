// Page-side binding of the shell plug-in: opens an address with the system's handler.
import { invokeCommand, pluginCommandName } from '../../bridge';

export function open(path: string): Promise<void> {
  return invokeCommand<void>(pluginCommandName('shell', 'open'), { path });
}
