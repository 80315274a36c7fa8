// The harness itself: a stand-in on a free port serves the built interface,
// and Chromium renders it as a plain web page.
import { describe, expect, it } from 'vitest';
import { newPage } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { useStandinAndBrowser } from './support/suite';

describe('the interface served by the stand-in', () => {
  const live = useStandinAndBrowser();

  it('renders the frame and the first page in Chromium', async () => {
    const page = await newPage(live.browser);
    const problems = watchPageErrors(page);
    const response = await page.goto(`${live.standin.baseUrl}/`);
    expect(response?.status()).toBe(200);
    expect(await page.title()).toBe('ORVIK');
    await page.getByRole('navigation').getByRole('button', { name: 'Chat' }).waitFor();
    await page.getByRole('heading', { name: 'Kavelund', exact: true }).waitFor();
    expect(problems.errors).toEqual([]);
  });
});
