export { readChatStream } from './chat-stream';
export { readResearchStream } from './research-stream';
export { readCoordinatorStream } from './coordinator-stream';
export { readText } from './read-text';
export { DelimitedBuffer } from './delimited-buffer';
export * from './stream-events';
