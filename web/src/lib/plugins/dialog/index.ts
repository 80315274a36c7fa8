// Page-side binding of the dialog plug-in's file and folder picker.
import { invokeCommand, pluginCommandName } from '../../bridge';

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  title?: string;
  defaultPath?: string;
}

/** The chosen path (or paths with `multiple`), or null when the user cancels. */
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invokeCommand<string | string[] | null>(pluginCommandName('dialog', 'open'), { options });
}
