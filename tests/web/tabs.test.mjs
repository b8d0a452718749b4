// Two tabs of the web page on one origin share one storage, while each holds its own copy of
// the data folder: each tab's saves reach the other, so neither copy takes away the other's
// progress or settings. Skipped, with the reason, where there is no build or no browser.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  launchBrowser, openPage, sceneDump, serve, unavailableReason, waitForFrames, waitForStoredJson,
} from './harness.mjs';

const skip = unavailableReason();

function copyInTab(page) {
  return page.evaluate(() => JSON.parse(
    FS.readFile('/libsdl/PanDash studio/Pan Dash/prefs.json', { encoding: 'utf8' })));
}

async function setPreferences(page, values) {
  await page.bringToFront();
  await page.evaluate((changes) => {
    for (const [key, value] of Object.entries(changes)) {
      panDash.setPreference(key, value);
    }
  }, values);
}

describe('two tabs of the web page', { skip: skip ?? false }, () => {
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

  test('keep the highest level and each tab\'s last setting in their storage', async () => {
    const fast = await openPage(browser);
    await fast.goto(server.url);
    await waitForFrames(fast, 5);
    const slow = await openPage(browser);
    await slow.goto(server.url);
    await waitForFrames(slow, 5);

    const rounds = 6;
    let fastLevel = 1;
    let slowLevel = 1;
    for (let round = 0; round < rounds; round += 1) {
      // The fast tab gains two levels a round, the slow one one: the slow tab's saves must not
      // lower the level reached.
      fastLevel += 2;
      slowLevel += 1;
      const sound = round % 2;
      const vibration = 1 - (round % 2);
      await setPreferences(fast, { Level: fastLevel, Sound: sound });
      await setPreferences(slow, { Level: slowLevel, Vibration: vibration });
      const expected = (prefs) => prefs.Level === fastLevel && prefs.Sound === sound
        && prefs.Vibration === vibration;
      await waitForStoredJson(slow, 'prefs.json', expected);
      for (const page of [fast, slow]) {
        const copy = await copyInTab(page);
        assert.ok(expected(copy), `round ${round}: a tab holds ${JSON.stringify(copy)}`);
      }
    }

    // A tab opened now starts from the highest level.
    const late = await openPage(browser);
    await late.goto(server.url);
    await waitForFrames(late, 5);
    const label = (await sceneDump(late)).objects.find((o) => o.path.endsWith('LevelReached'));
    assert.equal(label.components.Text.text, `LEVEL ${fastLevel}`);
    for (const page of [fast, slow, late]) {
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
});
