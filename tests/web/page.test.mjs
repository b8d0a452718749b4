// The page around the game as a phone's player and a screen reader meet it in chromium: what
// the accessibility tree holds on each screen, the keyboard, the sound at the page's output,
// the update prompt, the first visit's bytes at the server, damaged downloads and the progress
// kept when a store is cleared.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  launchBrowser, openPage, sceneDump, serve, startWith, storePrefs, unavailableReason,
  waitForFrames, waitForSounds, webDir,
} from './harness.mjs';

const skip = unavailableReason();
// The first visit in all, the offline copy and the sounds included (the menu waits for about
// 760 KB of it).
const firstVisitBudgetBytes = 1000000;

// What a screen reader gets: the named roles of the tree, and the live region's words.
async function accessibleView(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  const named = (role) => nodes.filter((node) => !node.ignored && node.role?.value === role)
    .map((node) => node.name?.value ?? '');
  return { images: named('image'), buttons: named('button'), status: named('status'),
    spoken: await page.$eval('#announcer', (element) => element.textContent) };
}

// Waits until the live region says `words` and returns the view then.
async function viewWhenSaid(page, words, timeout = 30000) {
  await page.waitForFunction((expected) => document.getElementById('announcer').textContent
    === expected, { timeout, polling: 100 }, words);
  // The buttons follow the screen within one of the page's reads of it.
  await new Promise((resolve) => setTimeout(resolve, 400));
  return accessibleView(page);
}

function copyBuild() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-build-'));
  fs.cpSync(webDir, folder, { recursive: true });
  return folder;
}

// Every sample the page sends to its speakers passes an analyser spliced in before the
// destination; `window.loudest()` is the largest sample seen since the last call.
function listenToOutput(page) {
  return page.evaluateOnNewDocument(() => {
    const analysers = [];
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode) {
        const analyser = this.context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(this, analyser);
        connect.call(analyser, target);
        analysers.push(analyser);
        return target;
      }
      return connect.call(this, target, ...rest);
    };
    let loudest = 0;
    const samples = new Float32Array(2048);
    setInterval(() => {
      for (const analyser of analysers) {
        analyser.getFloatTimeDomainData(samples);
        for (const sample of samples) {
          loudest = Math.max(loudest, Math.abs(sample));
        }
      }
    }, 10);
    window.loudest = () => {
      const heard = loudest;
      loudest = 0;
      return heard;
    };
  });
}

describe('the page around the game in chromium', { skip: skip ?? false }, () => {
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

  test('a screen reader gets a named game, the screen said and its buttons', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    const menu = await viewWhenSaid(page, 'Menu, Level 1');
    assert.equal(menu.images.length, 1);
    assert.match(menu.images[0], /^Pan Dash/);
    assert.deepEqual(menu.buttons, ['Options', 'Play', 'Controls: Swipe']);
    assert.equal(menu.status.length, 1, 'one live region');

    await startWith(page, ['--scene', 'level']);
    await page.reload();
    await waitForFrames(page, 5);
    const level = await viewWhenSaid(page, 'Level 1');
    for (const name of ['Menu', 'Restart', 'Zoom in', 'Zoom out']) {
      assert.ok(level.buttons.includes(name), `${name} in ${level.buttons}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the lose screen is said and its buttons read', async () => {
    // A browser of its own: the late level it stores stays with it.
    const own = await launchBrowser();
    const page = await openPage(own);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    await storePrefs(page, { Level: 60, InputType: 1, Sound: 0 });
    await startWith(page, ['--scene', 'level']);
    await page.reload();
    await waitForFrames(page, 30);
    // A held finger at a late level runs the runner into an obstacle.
    await page.touchscreen.touchStart(195, 600);
    try {
      const lost = await viewWhenSaid(page, 'You lost', 60000);
      assert.ok(lost.buttons.length > 0, 'the lose screen has buttons');
      for (const name of lost.buttons) {
        assert.match(name, /[A-Za-z]{2}/, `a button named in words: ${lost.buttons}`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.touchscreen.touchEnd();
      await own.close();
    }
  });

  test('Tab reaches Play and Enter starts the level', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    await viewWhenSaid(page, 'Menu, Level 1');
    let focused = null;
    for (let presses = 0; presses < 5 && focused !== 'Play'; presses += 1) {
      await page.keyboard.press('Tab');
      focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    }
    assert.equal(focused, 'Play');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => panDash.sceneDump().scene === 'level',
      { timeout: 10000, polling: 50 });
    assert.equal((await viewWhenSaid(page, 'Level 1', 5000)).spoken, 'Level 1');
    await page.close();
  });

  test('a system that asks for less motion starts the game with --reduced-motion', async () => {
    for (const [wish, expected] of [['reduce', true], ['no-preference', false]]) {
      const page = await openPage(browser);
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: wish }]);
      await page.goto(server.url);
      await waitForFrames(page, 2);
      assert.equal(await page.evaluate(() => Module.arguments.includes('--reduced-motion')),
        expected, wish);
      await page.close();
    }
  });

  for (const sound of [1, 0]) {
    test(`a swipe is heard at the page's output only with Sound ${sound}`, async () => {
      const page = await openPage(browser);
      await page.goto(server.url);
      await waitForFrames(page, 5);
      await storePrefs(page, { Level: 1, InputType: 0, Sound: sound });
      await listenToOutput(page);
      await startWith(page, ['--scene', 'level']);
      await page.reload();
      await waitForFrames(page, 10);
      await waitForSounds(page);
      let loudest = 0;
      for (let swipe = 0; swipe < 4; swipe += 1) {
        await page.keyboard.press('ArrowRight');
        await new Promise((resolve) => setTimeout(resolve, 400));
        loudest = Math.max(loudest, await page.evaluate(() => window.loudest()));
      }
      if (sound === 1) {
        assert.ok(loudest > 0.05, `loudest sample ${loudest}`);
      } else {
        assert.equal(loudest, 0);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('the page across builds and downloads in chromium', { skip: skip ?? false }, () => {
  test('a newer build is offered on the menu, not in a stage, and tapping it updates', async () => {
    const folder = copyBuild();
    const server = await serve(0, folder);
    const browser = await launchBrowser();
    try {
      const tab = await openPage(browser);
      await tab.goto(server.url);
      await waitForFrames(tab, 5);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 30000 });
      for (const name of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) {
        fs.rmSync(path.join(folder, name), { force: true });
      }
      const page = path.join(folder, 'index.html');
      fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>',
        '<meta name="build" content="second"><title>'));
      const worker = path.join(folder, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace("'pan-dash-", "'pan-dash-2"));

      const prompt = async () => tab.$eval('#update', (element) => !element.classList
        .contains('hidden') && element.textContent);
      // In a stage the new build waits.
      await startWith(tab, ['--scene', 'level']);
      await tab.reload();
      await waitForFrames(tab, 5);
      await tab.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await tab.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())
        ?.waiting != null, { timeout: 30000 });
      await new Promise((resolve) => setTimeout(resolve, 600));
      assert.equal(await prompt(), false);
      // On the menu it is offered.
      await tab.evaluate(() => document.querySelector('.game-button[aria-label="Menu"]').click());
      await tab.waitForFunction(() => panDash.sceneDump().scene === 'menu',
        { timeout: 10000, polling: 50 });
      await tab.waitForSelector('#update:not(.hidden)', { timeout: 5000 });
      assert.equal(await prompt(), 'New version — tap to update');
      await Promise.all([tab.waitForNavigation({ timeout: 30000 }), tab.tap('#update')]);
      await waitForFrames(tab, 5);
      assert.equal(await tab.evaluate(() => document.querySelector('meta[name="build"]')
        ?.content), 'second');
      assert.deepEqual(tab.errors, []);
    } finally {
      await browser.close();
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  // Each file once at the server on a first visit, offline copy included, whether the server
  // sends validators or not; with them a second visit costs 304s at most.
  for (const switches of [['--log'], ['--log', '--no-etag']]) {
    test(`the first visit fetches each file once (${switches.join(' ')})`, async () => {
      const server = await serve(0, webDir, switches);
      const browser = await launchBrowser();
      try {
        const page = await openPage(browser);
        await page.goto(server.url);
        await waitForFrames(page, 5);
        await waitForSounds(page);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
          { timeout: 30000 });
        // The worker has the whole build: a start with the server's files unchanged.
        await page.waitForFunction(async () => {
          const names = await caches.keys();
          return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 7;
        }, { timeout: 30000, polling: 200 });
        const full = server.answers.filter((answer) => answer.status === 200);
        const paths = full.map((answer) => answer.path);
        assert.deepEqual(paths.filter((name, i) => paths.indexOf(name) !== i), [],
          JSON.stringify(full));
        assert.ok(!paths.some((name) => /icon-.*-512/.test(name)), JSON.stringify(paths));
        const total = full.reduce((sum, answer) => sum + answer.bytes, 0);
        assert.ok(total <= firstVisitBudgetBytes, `${total} bytes: ${JSON.stringify(full)}`);

        const before = server.answers.length;
        await page.reload();
        await waitForFrames(page, 5);
        await new Promise((resolve) => setTimeout(resolve, 500));
        const again = server.answers.slice(before).filter((answer) => answer.bytes > 0
          && answer.path !== '/sw.js');
        if (!switches.includes('--no-etag')) {
          assert.deepEqual(again, [], 'a second visit downloads nothing but the worker check');
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }

  // A file changed on the way is not a network failure, and Try again fetches it afresh.
  for (const file of ['wasm', 'data']) {
    test(`a damaged ${file} download is told apart from a failed one`, async () => {
      const folder = copyBuild();
      const name = fs.readdirSync(folder).find((entry) => entry.startsWith('game.')
        && entry.endsWith('.' + file));
      const original = fs.readFileSync(path.join(folder, name));
      const damaged = Buffer.from(original);
      damaged.fill(7, 8, 4096);
      for (const suffix of ['.br', '.gz']) {
        fs.rmSync(path.join(folder, name + suffix), { force: true });
      }
      fs.writeFileSync(path.join(folder, name), damaged);
      const server = await serve(0, folder);
      const browser = await launchBrowser();
      try {
        const page = await openPage(browser);
        await page.goto(server.url);
        await page.waitForSelector('#retry:not(.hidden)', { timeout: 30000 });
        assert.match(await page.$eval('#status', (e) => e.textContent), /arrived damaged/);
        fs.writeFileSync(path.join(folder, name), original);
        await page.tap('#retry');
        await waitForFrames(page, 5);
      } finally {
        await browser.close();
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });
  }
});

describe('the saved progress in chromium', { skip: skip ?? false }, () => {
  test('a cleared IndexedDB is noticed, said and restored from the second copy', async () => {
    const server = await serve();
    const browser = await launchBrowser();
    try {
      const page = await openPage(browser);
      await page.evaluateOnNewDocument(() => {
        window.persistAsked = 0;
        navigator.storage.persist = () => {
          window.persistAsked += 1;
          return Promise.resolve(false);
        };
      });
      const lines = [];
      page.on('console', (message) => lines.push(message.text()));
      await page.goto(server.url);
      await waitForFrames(page, 5);
      await storePrefs(page, { Level: 12 });
      await page.waitForFunction(() => JSON.parse(localStorage.getItem('pan-dash-progress')
        || '{}').Level === 12, { timeout: 10000, polling: 100 });
      assert.equal(await page.evaluate(() => window.persistAsked), 1);

      await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase('/libsdl');
        request.onsuccess = resolve;
        request.onerror = () => reject(request.error);
        request.onblocked = resolve;
      }));
      await page.reload();
      await waitForFrames(page, 5);
      assert.ok(lines.some((line) => /saved progress was gone from IndexedDB.*level 12/
        .test(line)), lines.join(' | '));
      const dump = await sceneDump(page);
      const session = dump.objects.find((o) => o.components?.ScenesSharedInfo);
      assert.equal(session.components.ScenesSharedInfo.firstLevelInTheSession, 12);
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

if (skip) {
  console.log(`page tests skipped: ${skip}`);
}


