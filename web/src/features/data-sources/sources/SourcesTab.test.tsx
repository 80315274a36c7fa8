// The sources tab against a real loopback server when answers go wrong: odd
// lists, a failed first load, answers that are not JSON, and one connect
// waiting on a sign-in while the user turns to another card.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useRecordingServer } from '../../../test/recording-server';
import { useAppStore } from '../../../store';
import { SourcesTab } from './SourcesTab';

vi.setConfig({ testTimeout: 20_000 });
const waitLong = { timeout: 8_000 };

const server = useRecordingServer();
beforeEach(() => {
  useAppStore.getState().setCachedConnectors(null);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const card = (id: string) => screen.getByTestId(`available-${id}`);
const openCard = (id: string) => fireEvent.click(within(card(id)).getByRole('button', { expanded: false }));
const slack = { connector_id: 'slack', display_name: 'Slack', connected: true, chunks: 4 };
/** Sources the server offers, none connected. */
const offered = { connectors: ['gdrive', 'slack', 'notion', 'granola'].map((id) => ({ connector_id: id, display_name: id, connected: false })) };

describe('a list with malformed parts still shows the sources', () => {
  it.each([
    ['a null entry', { connectors: [null, slack] }, true],
    ['an entry that is a text', { connectors: ['gmail', slack] }, true],
    ['`connectors` that is no list', { connectors: { slack } }, false],
  ])('%s', async (_name, body, slackListed) => {
    server.route('GET /v1/connectors', { json: body });
    render(<SourcesTab />);
    await screen.findByTestId('available-upload', {}, waitLong);
    expect(screen.queryByText('Loading sources…')).toBeNull();
    expect(screen.queryByTestId('connected-slack') !== null).toBe(slackListed);
    // Nothing stands for the malformed parts.
    expect(screen.getAllByTestId(/^available-/).map((element) => element.dataset.testid)).toEqual(['available-upload']);
  });

  it('an entry without a display name shows its id', async () => {
    server.route('GET /v1/connectors', { json: { connectors: [{ connector_id: 'linear' }, { connector_id: 'jira', display_name: '' }] } });
    render(<SourcesTab />);
    expect(await within(await screen.findByTestId('available-linear', {}, waitLong)).findByText('linear')).toBeVisible();
    expect(within(card('jira')).getByText('jira')).toBeVisible();
  });
});

describe('a failed first load', () => {
  it('says so and offers to try again', async () => {
    server.route('GET /v1/connectors', { status: 500, text: 'down' });
    render(<SourcesTab />);
    expect(await screen.findByRole('alert', {}, waitLong)).toHaveTextContent('Could not load the sources: Failed to list connectors: 500');
    expect(screen.queryByText('Loading sources…')).toBeNull();

    server.route('GET /v1/connectors', { json: { connectors: [slack] } });
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await screen.findByTestId('connected-slack', {}, waitLong);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('a success answer that is not JSON', () => {
  beforeEach(() => server.route('GET /v1/connectors', { json: offered }));

  it('fails an upload with a plain text', async () => {
    server.route('POST /v1/connectors/upload/ingest', { text: 'OK' });
    render(<SourcesTab />);
    await screen.findByTestId('available-upload', {}, waitLong);
    openCard('upload');
    fireEvent.change(screen.getByPlaceholderText('Paste your text here...'), { target: { value: 'Some notes' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add to Knowledge Base' }));
    expect(await screen.findByText("Upload failed: the server's answer could not be read (HTTP 200)", {}, waitLong)).toBeVisible();
    expect(document.body.textContent).not.toMatch(/JSON|Unexpected token/);
  });

  it('fails a connect with a plain text', async () => {
    server.route('POST /v1/connectors/notion/connect', { text: 'OK' });
    render(<SourcesTab />);
    await screen.findByTestId('available-notion', {}, waitLong);
    openCard('notion');
    fireEvent.change(screen.getByPlaceholderText('ntn_...'), { target: { value: 'ntn_123' } });
    fireEvent.click(screen.getByRole('button', { name: 'Connect' }));
    expect(await screen.findByRole('alert', {}, waitLong)).toHaveTextContent("Failed to connect notion: the server's answer could not be read (HTTP 200)");
    expect(document.body.textContent).not.toMatch(/JSON|Unexpected token/);
  });
});

describe('a connect waiting on its sign-in', () => {
  beforeEach(() => {
    server.route('GET /v1/connectors', { json: offered });
    server.route('POST /v1/connectors/gdrive/connect', { json: { status: 'oauth_required', oauth_start: '/v1/connectors/gdrive/oauth/start' } });
    server.route('GET /v1/connectors/gdrive', { json: { connector_id: 'gdrive', connected: false } });
    vi.spyOn(window, 'open').mockReturnValue({} as Window);
  });

  async function startGoogleDrive() {
    render(<SourcesTab />);
    await screen.findByTestId('available-gdrive', {}, waitLong);
    openCard('gdrive');
    fireEvent.change(screen.getByPlaceholderText('Client ID'), { target: { value: 'client-1' } });
    fireEvent.change(screen.getByPlaceholderText('Client Secret'), { target: { value: 'secret-1' } });
    fireEvent.click(screen.getByRole('button', { name: 'Connect' }));
    await within(card('gdrive')).findByText('Opening Google sign-in...', {}, waitLong);
  }

  it('tells another card why its Connect waits, and Cancel there frees it', async () => {
    await startGoogleDrive();
    openCard('slack');
    fireEvent.change(screen.getByPlaceholderText('xoxp-...'), { target: { value: 'xoxp-1' } });
    const connect = within(card('slack')).getByRole('button', { name: 'Connect' });
    expect(connect).toBeDisabled();
    expect(within(card('slack')).getByRole('status')).toHaveTextContent('Waiting for Google Drive to connect. One source connects at a time.');

    fireEvent.click(within(card('slack')).getByRole('button', { name: 'Cancel connecting Google Drive' }));
    expect(connect).toBeEnabled();
    expect(within(card('slack')).queryByRole('status')).toBeNull();
  });

  it('can be cancelled on its own card, which then connects again', async () => {
    await startGoogleDrive();
    fireEvent.click(within(card('gdrive')).getByRole('button', { name: 'Cancel' }));
    expect(within(card('gdrive')).queryByTestId('connect-progress')).toBeNull();
    expect(within(card('gdrive')).queryByRole('alert')).toBeNull();
    const connect = within(card('gdrive')).getByRole('button', { name: 'Connect' });
    expect(connect).toBeEnabled();
    // The cancelled wait asks nothing more; a new attempt runs on its own.
    const polls = () => server.requests.filter((r) => r.url === '/v1/connectors/gdrive').length;
    const before = polls();
    fireEvent.click(connect);
    await within(card('gdrive')).findByText('Opening Google sign-in...', {}, waitLong);
    expect(server.requests.filter((r) => r.url === '/v1/connectors/gdrive/connect')).toHaveLength(2);
    expect(polls()).toBe(before);
  });
});

describe('catalogue texts', () => {
  beforeEach(() => server.route('GET /v1/connectors', { json: offered }));

  it('Granola asks for a key by its prefix', async () => {
    render(<SourcesTab />);
    await screen.findByTestId('available-granola', {}, waitLong);
    openCard('granola');
    // As the other token fields ("xoxp-...", "ntn_..."): the key's prefix, then "...".
    expect(card('granola').querySelector('input[name="token"]')?.getAttribute('placeholder')).toMatch(/^[a-z]+[_-]\.\.\.$/);
  });

  it("Slack's long description can be read whole: on hover, and in the opened card", async () => {
    const text = 'Read messages from every channel, private channel, DM, and group DM you have access to';
    render(<SourcesTab />);
    await screen.findByTestId('available-slack', {}, waitLong);
    const description = within(card('slack')).getByText(text);
    expect(description).toHaveAttribute('title', text);
    expect(description).toHaveClass('truncate');
    openCard('slack');
    expect(within(card('slack')).getByText(text)).not.toHaveClass('truncate');
  });
});
