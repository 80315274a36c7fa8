// The harness itself: a stand-in on a free port serves the built interface,
// and Chromium renders it as a plain web page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, newPage } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { Standin } from './support/standin';

describe('the interface served by the stand-in', () => {
  let standin: Standin;
  let browser: Browser;

  beforeAll(async () => {
    standin = await Standin.start();
    browser = await launchBrowser();
  });

  afterAll(async () => {
    await browser?.close();
    await standin?.stop();
  });

  it('renders the frame and the first page in Chromium', async () => {
    const page = await newPage(browser);
    const problems = watchPageErrors(page);
    const response = await page.goto(`${standin.baseUrl}/`);
    expect(response?.status()).toBe(200);
    expect(await page.title()).toBe('ORVIK');
    await page.getByRole('navigation').getByRole('button', { name: 'Chat' }).waitFor();
    await page.getByRole('heading', { name: 'Kavelund', exact: true }).waitFor();
    expect(problems.errors).toEqual([]);
  });
});
