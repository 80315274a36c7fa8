// Shared steps of the chat's browser tests: a page of the interface served by
// the stand-in, the stored conversations, and the chat's own controls.
import { afterEach } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { closeContext, newContext, startupPageSeen, type LaunchOptions, type PageOptions } from './support/browser';
import type { Standin } from './support/standin';
import { useStandinAndBrowser, type LiveServerAndBrowser } from './support/suite';

export interface StoredMessage {
  id: string;
  role: string;
  content: string;
  isResearch?: boolean;
  toolCalls?: Array<{ tool: string; status: string }>;
  usage?: Record<string, number>;
  telemetry?: Record<string, unknown>;
  audio?: { url: string };
  researchTraces?: Array<{ query: string; status: string }>;
  researchSources?: Array<{ ref: number }>;
}

export interface StoredConversation {
  id: string;
  title: string;
  model: string;
  messages: StoredMessage[];
}

export interface ChatSuite {
  live: LiveServerAndBrowser;
  /** Opens the chat in a fresh browser context, closed again after the test. */
  openChat(items?: Record<string, string>, options?: PageOptions): Promise<Page>;
}

/**
 * Registers, in the calling `describe` block, the stand-in and Chromium its
 * tests share, and after each test closes that test's page and puts the
 * stand-in's routes and journal back.
 */
export function useChatSuite(env: Record<string, string> = {}, browserArgs: string[] = [], launch: LaunchOptions = {}): ChatSuite {
  const live = useStandinAndBrowser(env, browserArgs, launch);
  let context: BrowserContext | undefined;
  afterEach(async () => {
    await closeContext(context);
    context = undefined;
    await live.standin.resetRoutes();
    await live.standin.clearJournal();
  });
  return {
    live,
    async openChat(items = {}, options = {}) {
      context = await newContext(live.browser, {
        storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...items } },
        ...options,
      });
      const page = await context.newPage();
      await page.goto(`${live.standin.baseUrl}/`);
      await page.locator('textarea').waitFor();
      return page;
    },
  };
}

export async function storedConversations(page: Page): Promise<Record<string, StoredConversation>> {
  return page.evaluate(() => {
    const text = localStorage.getItem('Kavelund-conversations');
    return text ? (JSON.parse(text) as { conversations: Record<string, StoredConversation> }).conversations : {};
  });
}

export async function activeConversation(page: Page): Promise<StoredConversation | undefined> {
  return page.evaluate(() => {
    const text = localStorage.getItem('Kavelund-conversations');
    if (!text) return undefined;
    const doc = JSON.parse(text) as { activeId: string | null; conversations: Record<string, StoredConversation> };
    return doc.activeId ? doc.conversations[doc.activeId] : undefined;
  });
}

/** Chat mode needs a model: wait until the frame picked the server's first one. */
export async function useChatMode(page: Page): Promise<void> {
  await page.getByTitle('Orvik Coordinator: on').click();
  await page.getByPlaceholder('Message Kavelund...').waitFor();
}

export async function send(page: Page, text: string): Promise<void> {
  const box = page.locator('textarea');
  await box.fill(text);
  await box.press('Enter');
}

export async function waitIdle(page: Page): Promise<void> {
  await page.locator('textarea:not([disabled])').waitFor({ timeout: 30_000 });
}

export function sse(payload: unknown, event?: string): string {
  return `${event ? `event: ${event}\n` : ''}data: ${JSON.stringify(payload)}\n\n`;
}

export function textChunk(text: string): string {
  return sse({ choices: [{ delta: { content: text } }] });
}

/** A piece of a scripted answer: the pause before it (ms, or until the test releases it) and what it sends. */
export type AnswerChunk = [number | 'release', string];

/** The stand-in answers the chat's requests with these pieces. */
export function scriptAnswer(standin: Standin, chunks: AnswerChunk[]): Promise<void> {
  return standin.scriptRoute({ method: 'POST', path: '/v1/chat/completions', status: 200, chunks });
}
