// Page-side binding of the updater plug-in.
import { invokeCommand, openChannel, pluginCommandName } from '../../bridge';

export interface UpdateMetadata {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
  /** Size of the download in bytes, when the update service gives it. */
  contentLength?: number;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export class Update {
  readonly rid: number;
  readonly currentVersion: string;
  readonly version: string;
  readonly date?: string;
  readonly body?: string;
  readonly rawJson: Record<string, unknown>;
  readonly contentLength: number;

  constructor(metadata: UpdateMetadata) {
    this.rid = metadata.rid;
    this.currentVersion = metadata.currentVersion;
    this.version = metadata.version;
    this.date = metadata.date;
    this.body = metadata.body;
    this.rawJson = metadata.rawJson;
    const length = metadata.contentLength;
    this.contentLength = typeof length === 'number' && Number.isFinite(length) && length > 0 ? length : 0;
  }

  /** Completes once the update is installed; progress arrives through `onEvent`. */
  async downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void> {
    const channel = openChannel((message) => onEvent?.(message as DownloadEvent));
    try {
      await invokeCommand(pluginCommandName('updater', 'download_and_install'), {
        onEvent: channel.marker,
        rid: this.rid,
      });
    } finally {
      channel.close();
    }
  }
}

/** The available update, or null when the program is current. */
export async function check(): Promise<Update | null> {
  const metadata = await invokeCommand<UpdateMetadata | null>(pluginCommandName('updater', 'check'), {});
  return metadata ? new Update(metadata) : null;
}
