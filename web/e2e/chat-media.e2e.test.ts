// Voice input with Chromium's fake microphone, and a pasted screenshot, both
// against the stand-in's speech and analysis endpoints.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useChatMode, useChatSuite } from './chat-support';

// Records every microphone stream the page opens, to see whether it was released.
function watchMicrophone(): void {
  const opened: MediaStream[] = [];
  const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    const stream = await original(constraints);
    opened.push(stream);
    return stream;
  };
  Object.defineProperty(window, '__microphones', { value: opened });
}

const liveTracks = (page: Page) =>
  page.evaluate(
    () =>
      (window as unknown as { __microphones: MediaStream[] }).__microphones
        .flatMap((s) => s.getTracks())
        .filter((t) => t.readyState === 'live').length,
  );

describe('voice and screenshots against the stand-in', () => {
  const { live, openChat } = useChatSuite({}, ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream']);

  async function chatPage(): Promise<Page> {
    const page = await openChat({}, { permissions: ['microphone'] });
    await page.addInitScript(watchMicrophone);
    await page.reload();
    await page.locator('textarea').waitFor();
    await useChatMode(page);
    return page;
  }

  it('records the microphone, transcribes it and appends the transcript', async () => {
    const page = await chatPage();
    const box = page.locator('textarea');
    await box.fill('Note:');
    await page.getByRole('button', { name: 'Start recording' }).click();
    await page.getByRole('button', { name: 'Stop recording' }).waitFor();
    await page.waitForTimeout(800);
    await page.getByRole('button', { name: 'Stop recording' }).click();
    await page.waitForFunction(() => document.querySelector('textarea')?.value.includes('stand-in transcript'));
    expect(await box.inputValue()).toMatch(/^Note: This is a stand-in transcript of \d+ bytes of audio\.$/);
    expect(await liveTracks(page)).toBe(0);
    const upload = (await live.standin.journal()).find((e) => e.path === '/v1/speech/transcribe');
    expect(upload?.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
    expect(upload?.body).toContain('filename="recording.webm"');
  });

  it('a failed transcription shows the error and inserts nothing', async () => {
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/speech/transcribe',
      status: 503,
      body: '{"detail":"Speech engine is down"}',
    });
    const page = await chatPage();
    await page.getByRole('button', { name: 'Start recording' }).click();
    await page.waitForTimeout(500);
    await page.getByRole('button', { name: 'Stop recording' }).click();
    await page.getByText('Speech engine is down').waitFor();
    await page.getByRole('button', { name: 'Start recording' }).waitFor();
    expect(await page.locator('textarea').inputValue()).toBe('');
  });

  it('releases the microphone when the chat page goes away during a recording', async () => {
    const page = await chatPage();
    await page.getByRole('button', { name: 'Start recording' }).click();
    await page.getByRole('button', { name: 'Stop recording' }).waitFor();
    expect(await liveTracks(page)).toBe(1);
    await page.getByRole('navigation').getByRole('button', { name: 'Logs' }).click();
    await page.waitForFunction(() => !document.querySelector('textarea'));
    expect(await liveTracks(page)).toBe(0);
    expect((await live.standin.journal()).some((e) => e.path === '/v1/speech/transcribe')).toBe(false);
  });

  async function pasteScreenshot(page: Page): Promise<void> {
    await page.locator('textarea').focus();
    await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 8;
      canvas.height = 8;
      const blob = await new Promise<Blob>((resolve) => canvas.toBlob((b) => resolve(b as Blob), 'image/png'));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
      data.setData('text/plain', 'ignored text');
      document
        .querySelector('textarea')
        ?.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
  }

  it('analyses a pasted PNG and puts the analysis in the box', async () => {
    const page = await chatPage();
    await pasteScreenshot(page);
    await page.waitForFunction(() => document.querySelector('textarea')?.value.startsWith('Screenshot Analysis:'));
    const text = await page.locator('textarea').inputValue();
    expect(text).toMatch(/^Screenshot Analysis:\nStand-in analysis of a PNG screenshot of \d+ bytes\./);
    expect(text).toContain(
      '\n\nSuggestions:\n1. Raise the contrast of secondary text\n2. Group related controls under one heading\n3. Give the main action a clear label',
    );
    await page.getByText('Screenshot analyzed - ready to send!').waitFor();
    const request = (await live.standin.journal()).find((e) => e.path === '/v1/analyze-screenshot');
    const body = JSON.parse(request?.body ?? '{}') as Record<string, string>;
    expect(body.image_base64?.startsWith('data:image/png;base64,')).toBe(true);
    expect(body.prompt).toBe('Analyze this screenshot and suggest improvements');
    expect(body.context).toBe('');
  });

  it('an analysis answer that is not JSON fails in plain words and leaves the box alone', async () => {
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/analyze-screenshot',
      status: 200,
      body: '<!doctype html><title>Proxy</title>',
    });
    const page = await chatPage();
    await page.locator('textarea').fill('Keep me');
    await pasteScreenshot(page);
    await page.getByText("Analysis failed: the server's answer could not be read (HTTP 200)").waitFor();
    expect(await page.locator('textarea').inputValue()).toBe('Keep me');
  });
});
