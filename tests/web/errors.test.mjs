// The page's own failures reach the studio: an uncaught error and a rejected promise become
// error events at once, an abort of the game's code at the next start. Skipped, with the reason,
// where there is no build or no browser.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, openPage, serve, unavailableReason, waitForFrames } from './harness.mjs';

const skip = unavailableReason();

// The error events in the data folder's events file as the game wrote it (the page's memory).
function errorEvents(page) {
  return page.evaluate(() => {
    const file = '/libsdl/PanDash studio/Pan Dash/analytics.jsonl';
    if (!FS.analyzePath(file).exists) {
      return [];
    }
    return FS.readFile(file, { encoding: 'utf8' }).split('\n').filter((line) => line)
      .map((line) => JSON.parse(line)).filter((event) => event.type === 'error');
  });
}

async function waitForErrorEvent(page, accept, timeout = 10000) {
  const end = Date.now() + timeout;
  let events = [];
  while (Date.now() < end) {
    events = await errorEvents(page);
    const found = events.find(accept);
    if (found) {
      return found;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no such error event among ${JSON.stringify(events)}`);
}

describe('the page reports its errors', { skip: skip ?? false }, () => {
  let server;
  let browser;

  before(async () => {
    server = await serve();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('an uncaught error and a rejected promise become error events', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    // A script of the page's own: the browser hides the text of errors from scripts of other
    // origins (as a test's evaluated code counts) behind "Script error.".
    await page.addScriptTag({
      content: "setTimeout(function () { throw new Error('thrown on purpose'); }, 0);\n" +
        "Promise.reject(new Error('rejected on purpose'));",
    });
    const thrown = await waitForErrorEvent(page,
      (event) => event.message.includes('thrown on purpose'));
    assert.equal(thrown.severity, 'error');
    assert.match(thrown.message, /^page error: Uncaught Error: thrown on purpose/);
    const rejected = await waitForErrorEvent(page,
      (event) => event.message.includes('rejected on purpose'));
    assert.equal(rejected.severity, 'error');
    assert.match(rejected.message, /^unhandled rejection: Error: rejected on purpose/);
    await page.close();
  });

  test('an abort of the game\'s code is a critical error event at the next start', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    await page.evaluate(() => {
      setTimeout(() => abort('aborted on purpose'), 0);
    });
    await page.waitForFunction(() => ABORT === true, { timeout: 10000, polling: 50 });
    const kept = await page.evaluate(() => localStorage.getItem('pan-dash-page-errors'));
    assert.match(kept, /aborted on purpose/);

    await page.reload();
    await waitForFrames(page, 5);
    const aborted = await waitForErrorEvent(page,
      (event) => event.message.includes('aborted on purpose'));
    assert.equal(aborted.severity, 'critical');
    assert.match(aborted.message, /^code aborted: .*aborted on purpose/);
    assert.equal(await page.evaluate(() => localStorage.getItem('pan-dash-page-errors')), null);
    const sentOnce = (await errorEvents(page))
      .filter((event) => event.message.includes('aborted on purpose'));
    assert.equal(sentOnce.length, 1);
    await page.close();
  });
});
