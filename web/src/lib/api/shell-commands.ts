// Desktop commands that screens call directly. The program answers none of
// these today; each call rejects and the caller goes without the feature.
import { invokeCommand } from '../bridge';

/** JSON text of one conversation from the overlay window, or "[]". */
export function getOverlayConversation(): Promise<string> {
  return invokeCommand<string>('get_overlay_conversation');
}

export function saveSpeechConfig(backend: string, openaiKey: string): Promise<void> {
  return invokeCommand<void>('save_speech_config_cmd', { backend, openaiKey });
}

/** `keyName` is the provider's variable name, such as OPENAI_API_KEY. */
export function saveCloudKey(keyName: string, keyValue: string): Promise<void> {
  return invokeCommand<void>('save_cloud_key', { keyName, keyValue });
}
