// The web build in a real browser: headless chromium with SwiftShader's WebGL 2, as a phone
// opens it (portrait, touch). Skipped, with the reason, where there is no build or no browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  assetsDir, findComponent, findObject, launchBrowser, openPage, sceneDump, screenshotColours,
  serve, startWith, storedFile, tapReference, unavailableReason, waitForFrames,
  waitForStoredJson,
} from './harness.mjs';

const skip = unavailableReason();

function cameraBackground(sceneFile) {
  const scene = JSON.parse(fs.readFileSync(path.join(assetsDir, 'scenes', sceneFile), 'utf8'));
  const stack = [...scene.objects];
  while (stack.length > 0) {
    const object = stack.pop();
    const camera = (object.components || []).find((c) => c.type === 'Camera');
    if (camera && camera.clearColor) {
      return camera.clearColor.slice(0, 3).map((channel) => Math.round(channel * 255));
    }
    stack.push(...(object.children || []));
  }
  return null;
}

function near(colour, expected, tolerance = 6) {
  return colour.every((channel, i) => Math.abs(channel - expected[i]) <= tolerance);
}

describe('the web build in chromium', { skip: skip ?? false }, () => {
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

  test('loads without console errors and draws the menu', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 10);
    const dump = await sceneDump(page);
    assert.equal(dump.scene, 'menu');
    const colours = await screenshotColours(page);
    // Not a blank canvas: the menu's sky fills most of it and its title stands out in a few
    // colours more (the letters and their smoothed edges).
    assert.ok(colours.length > 10, `only ${colours.length} colours on screen`);
    const sky = cameraBackground('menu.json');
    assert.ok(sky, 'menu.json has a camera clear colour');
    assert.ok(near(colours[0][0], sky), `most of the screen is ${colours[0][0]}, not ${sky}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a tap on Play shows the level', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 10);
    const play = findObject(await sceneDump(page), 'Canvas/Play');
    assert.ok(play, 'the menu has a Play button');
    await tapReference(page, play.components.RectTransform.position);
    await page.waitForFunction(() => panDash.sceneDump().scene === 'level',
      { timeout: 10000, polling: 50 });
    const colours = await screenshotColours(page);
    assert.ok(colours.length > 10, `only ${colours.length} colours on screen`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a touch swipe sends the runner on', async () => {
    const page = await openPage(browser);
    await startWith(page, ['--scene', 'level']);
    await page.goto(server.url);
    await waitForFrames(page, 30);
    const before = findComponent(await sceneDump(page), 'PlayerMovement');
    assert.ok(before, 'the level has a runner');
    // A finger drawn across half the screen, left to right, over a few frames.
    await page.touchscreen.touchStart(80, 450);
    for (let step = 1; step <= 6; step += 1) {
      await page.touchscreen.touchMove(80 + step * 35, 450);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    await page.touchscreen.touchEnd();
    await page.waitForFunction((start) => {
      const runner = panDash.sceneDump().objects.find((o) => o.components && o.components.PlayerMovement);
      return runner.position[0] !== start[0] || runner.position[2] !== start[2];
    }, { timeout: 10000, polling: 50 }, before.object.position);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a reload keeps the stored level and stage', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    // The first start stored level 1, stage 1, and that reached IndexedDB without any help.
    await waitForStoredJson(page, 'prefs.json', (prefs) => prefs.Level === 1 && prefs.Stage === 1);

    // Progress from an earlier session: level 37, left in stage 2.
    await page.evaluate(async () => {
      const file = '/libsdl/PanDash studio/Pan Dash/prefs.json';
      const prefs = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
      prefs.Level = 37;
      prefs.Stage = 2;
      FS.writeFile(file, JSON.stringify(prefs));
      await panDash.saveData();
    });
    await page.reload();
    await waitForFrames(page, 5);
    const session = findComponent(await sceneDump(page), 'ScenesSharedInfo');
    assert.ok(session, 'the session object is in the scene');
    assert.equal(session.component.firstLevelInTheSession, 37);
    // A new session starts at stage 1 of the stored level, and says so in storage at once.
    await waitForStoredJson(page, 'prefs.json', (prefs) => prefs.Level === 37 && prefs.Stage === 1);
    // The log and the analytics events are kept in the same storage.
    const log = await storedFile(page, 'game.log');
    assert.ok(log && log.includes('ads: initialised'), `stored log: ${log}`);
    assert.ok(await storedFile(page, 'analytics.jsonl') !== null, 'analytics file is stored');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a hidden page stops game time and saves; showing it again resumes', async () => {
    const page = await openPage(browser);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(server.url);
    await waitForFrames(page, 10);
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { value, configurable: true });
      Object.defineProperty(document, 'visibilityState',
        { value: value ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    assert.ok(lines.includes('[info] paused'), `console: ${lines.join(' | ')}`);
    const hiddenAt = (await sceneDump(page)).time;
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await sceneDump(page)).time, hiddenAt);
    await setHidden(false);
    assert.ok(lines.includes('[info] resumed'), `console: ${lines.join(' | ')}`);
    await page.waitForFunction((at) => panDash.sceneDump().time > at, { timeout: 10000 }, hiddenAt);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a browser without WebGL 2 is told so instead of a black page', async () => {
    const plain = await launchBrowser(['--disable-webgl']);
    try {
      const page = await openPage(plain);
      const requested = [];
      page.on('request', (request) => requested.push(request.url()));
      await page.goto(server.url);
      const status = await page.$eval('#status', (element) => element.textContent);
      assert.match(status, /needs WebGL 2/);
      assert.deepEqual(requested.filter((url) => /game\./.test(url)), []);
    } finally {
      await plain.close();
    }
  });
});

if (skip) {
  console.log(`web tests skipped: ${skip}`);
}
