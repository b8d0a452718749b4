// A link that plays: the desktop game records a bot's run and prints its link; the web page
// opened at that link replays it to the same outcome, under the "Replay" banner, and leaves the
// player's stored progress alone.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import {
  findComponent, launchBrowser, openPage, sceneDump, serve, unavailableReason, waitForFrames,
} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const game = path.resolve(here, '../../build/release/src/app/game');
const skip = unavailableReason() ?? (fs.existsSync(game) ? null : `no desktop game at ${game}`);

// The bot's run of level 3, stage 2, its link, and the session as the desktop game left it.
function recordedRun() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-replay-'));
  const recording = path.join(folder, 'run.jsonl');
  const dump = path.join(folder, 'dump.json');
  execFileSync(game, ['--headless', '--autoplay', 'swipe', '--level', '3', '--stage', '2',
    '--seed', '6', '--record', recording, '--dump-scene', dump], { stdio: 'ignore' });
  const link = execFileSync(game, ['--share', recording], { encoding: 'utf8' }).trim();
  const frames = JSON.parse(fs.readFileSync(recording, 'utf8').trim().split('\n').pop()).end;
  const session = findComponent(JSON.parse(fs.readFileSync(dump, 'utf8')), 'ScenesSharedInfo');
  fs.rmSync(folder, { recursive: true, force: true });
  return { link, frames, session: session.component };
}

describe('a replay link in chromium', { skip: skip ?? false }, () => {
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

  test('plays the run to the outcome the desktop game had', async () => {
    const run = recordedRun();
    assert.ok(run.link.length < 2000, `a link of ${run.link.length} characters`);
    const page = await openPage(browser);
    await page.goto(server.url + run.link);
    await waitForFrames(page, 5);
    assert.match(await page.$eval('#replay-banner', (banner) => banner.textContent),
      /Replay.*Play yourself/);
    // At 4x, the buttons as a designer presses them.
    for (let press = 0; press < 2; press += 1) {
      await page.click('#replay-banner button[title^="faster"]');
    }
    await page.waitForFunction((frames) => Module._game_frames_run() >= frames,
      { timeout: 60000, polling: 100 }, run.frames);
    const session = findComponent(await sceneDump(page), 'ScenesSharedInfo').component;
    for (const field of ['stageNumber', 'firstLevelInTheSession', 'deathCount', 'inputType']) {
      assert.equal(session[field], run.session[field], field);
    }
    const stored = await page.evaluate(() => {
      try {
        return FS.readFile('/libsdl/PanDash studio/Pan Dash/prefs.json', { encoding: 'utf8' });
      } catch (error) {
        return null;
      }
    });
    assert.equal(stored, null, 'the replay stored no progress of its own');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a broken link says so and plays nothing', async () => {
    const page = await openPage(browser);
    page.errors = [];
    await page.goto(server.url + '#run=H4sI$AAA');
    await page.waitForFunction(
      () => /cannot be played/.test(document.querySelector('#replay-banner')?.textContent || ''),
      { timeout: 30000, polling: 100 });
    assert.ok(page.errors.some((line) => /the link is not base64url/.test(line)), page.errors.join('\n'));
    await page.close();
  });
});
