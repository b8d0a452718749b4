// The web build as a phone's player meets it in chromium: installable, served small, started
// offline, drawn at a capped scale, vibrating, keeping progress, with an honest loading bar.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { PredefinedNetworkConditions } from 'puppeteer-core';

import {
  assetsDir, findComponent, findObject, launchBrowser, openPage, phone, recordVibrations, sceneDump,
  serve, startWith, storePrefs, tapReference, unavailableReason, waitForFrames, waitForSounds,
  waitForStoredJson, webDir,
} from './harness.mjs';

const skip = unavailableReason();
const wireBudgetBytes = 1000000;

function pngSize(file) {
  const data = fs.readFileSync(file);
  return [data.readUInt32BE(16), data.readUInt32BE(20)];
}

// The page's own requests with their bytes on the wire and response headers, by file name.
async function recordNetwork(page) {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const requests = new Map();
  client.on('Network.responseReceived', ({ requestId, response }) => {
    requests.set(requestId, { url: response.url, headers: response.headers, bytes: 0 });
  });
  client.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    const request = requests.get(requestId);
    if (request) {
      request.bytes = encodedDataLength;
    }
  });
  return { client, byName: () => new Map([...requests.values()].map((r) => [new URL(r.url).pathname.slice(1) || 'index.html', r])) };
}

function header(request, name) {
  const key = Object.keys(request.headers).find((k) => k.toLowerCase() === name);
  return key ? request.headers[key] : undefined;
}

describe('the web build on a phone in chromium', { skip: skip ?? false }, () => {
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

  test('is installable: a manifest with the icons, portrait, standalone', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    const client = await page.createCDPSession();
    // The page links its manifest once the menu shows; the browser reads it a moment later.
    let installabilityErrors;
    for (const end = Date.now() + 10000; Date.now() < end;) {
      ({ installabilityErrors } = await client.send('Page.getInstallabilityErrors'));
      if (installabilityErrors.length === 0) {
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.deepEqual(installabilityErrors, []);
    const { url, data } = await client.send('Page.getAppManifest');
    assert.ok(url, 'the page links a manifest');
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Pan Dash');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    const icons = manifest.icons.map((icon) => ({ ...icon,
      actual: pngSize(path.join(webDir, icon.src)).join('x') }));
    for (const size of ['192x192', '512x512']) {
      assert.ok(icons.some((icon) => icon.sizes === size && icon.actual === size
        && icon.purpose === 'any'), `an icon of ${size}: ${JSON.stringify(icons)}`);
    }
    assert.ok(icons.some((icon) => icon.purpose === 'maskable' && icon.actual === icon.sizes));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the first load stays within the budget on the wire, compressed and cacheable', async () => {
    const fresh = await launchBrowser();
    try {
      const page = await openPage(fresh);
      const network = await recordNetwork(page);
      await page.goto(server.url);
      await waitForFrames(page, 5);
      await waitForSounds(page);
      const requests = network.byName();
      const total = [...requests.values()].reduce((sum, request) => sum + request.bytes, 0);
      assert.ok(total <= wireBudgetBytes, `${total} bytes on the wire: ${JSON.stringify(
        [...requests].map(([name, request]) => [name, request.bytes]))}`);
      const find = (suffix) => [...requests].find(([name]) => name.endsWith(suffix))[1];
      assert.equal(header(find('.wasm'), 'content-type'), 'application/wasm');
      for (const suffix of ['.wasm', '.data', '.js']) {
        assert.equal(header(find(suffix), 'content-encoding'), 'br', suffix);
        assert.match(header(find(suffix), 'cache-control'), /immutable/, suffix);
      }
      assert.equal(header(requests.get('index.html'), 'cache-control'), 'no-cache');
      assert.deepEqual(page.errors, []);
    } finally {
      await fresh.close();
    }
  });

  test('the sounds come whole once the menu shows', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 1);
    await waitForSounds(page);
    const fetched = await page.evaluate(() => {
      const request = performance.getEntriesByType('resource')
        .find((entry) => /\/sounds\.[0-9a-f]+\.data$/.test(entry.name));
      return { startMs: request.startTime, firstFrameMs: window.firstFrameMs };
    });
    assert.ok(fetched.startMs >= fetched.firstFrameMs, JSON.stringify(fetched));
    const names = fs.readdirSync(path.join(assetsDir, 'sounds')).filter((n) => n.endsWith('.wav'));
    assert.ok(names.length > 0);
    for (const name of names) {
      const written = await page.evaluate((file) => Array.from(FS.readFile(file)),
        `/assets/sounds/${name}`);
      assert.deepEqual(Buffer.from(written), fs.readFileSync(path.join(assetsDir, 'sounds', name)),
        name);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the canvas backing is at most twice its CSS size at a ratio of 3', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 30);
    const canvas = await page.$eval('#canvas', (element) => ({
      width: element.width, height: element.height, ratio: devicePixelRatio,
      css: { width: element.clientWidth, height: element.clientHeight },
    }));
    assert.equal(canvas.ratio, 3);
    assert.ok(canvas.width <= 2 * canvas.css.width + 1, JSON.stringify(canvas));
    assert.ok(canvas.height <= 2 * canvas.css.height + 1, JSON.stringify(canvas));
    assert.ok(canvas.width >= canvas.css.width - 1, JSON.stringify(canvas));
    await page.close();
  });

  test('the loading bar only rises, and ends at 100 %', async () => {
    const fresh = await launchBrowser();
    try {
      const page = await openPage(fresh);
      await page.evaluateOnNewDocument(() => {
        window.barValues = [];
        new MutationObserver((changes) => {
          for (const change of changes) {
            window.barValues.push(Number(change.target.getAttribute('aria-valuenow')));
          }
        }).observe(document, { subtree: true, attributeFilter: ['aria-valuenow'] });
      });
      await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
      await page.goto(server.url);
      await waitForFrames(page, 2, 120000);
      const values = await page.evaluate(() => window.barValues);
      assert.ok(values.length >= 5, `bar values: ${values}`);
      for (let i = 1; i < values.length; i += 1) {
        assert.ok(values[i] > values[i - 1], `bar values: ${values}`);
      }
      assert.equal(values.at(-1), 100);
      assert.ok(values.at(-2) < 100, `bar values: ${values}`);
    } finally {
      await fresh.close();
    }
  });

  test('a failed download says so, and Try again starts the game', async () => {
    // A browser of its own: no service worker answers before the network does.
    const fresh = await launchBrowser();
    const page = await openPage(fresh);
    await page.setRequestInterception(true);
    let failing = true;
    page.on('request', (request) => {
      if (failing && request.url().endsWith('.wasm')) {
        request.abort('internetdisconnected');
      } else {
        request.continue();
      }
    });
    await page.goto(server.url);
    await page.waitForSelector('#retry:not(.hidden)', { timeout: 30000 });
    assert.match(await page.$eval('#status', (e) => e.textContent), /could not be downloaded/);
    failing = false;
    await page.tap('#retry');
    await waitForFrames(page, 5);
    await fresh.close();
  });

  test('a release page takes no switches from its address', async () => {
    const page = await openPage(browser);
    await page.goto(server.url + '?args=--scene%20editor');
    await waitForFrames(page, 10);
    assert.equal((await sceneDump(page)).scene, 'menu');
    await page.close();
  });

  test('a landscape phone gets the whole window, and Play starts the level there', async () => {
    const page = await openPage(browser, { ...phone, width: 844, height: 390, isLandscape: true });
    await page.goto(server.url);
    await waitForFrames(page, 5);
    const size = await page.$eval('#canvas', (e) => [e.clientWidth, e.clientHeight]);
    assert.deepEqual(size, [844, 390]);
    const play = findObject(await sceneDump(page), 'Canvas/Play');
    const [x, y] = await page.evaluate((position) => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      const scale = rect.height / 1920;
      return [rect.width / 2 + position[0] * scale, rect.height / 2 - position[1] * scale];
    }, play.components.RectTransform.position);
    await page.touchscreen.tap(x, y);
    await page.waitForFunction(() => panDash.sceneDump().scene === 'level',
      { timeout: 10000, polling: 50 });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a touch wakes the sound the browser holds back', async () => {
    const page = await openPage(browser);
    await page.goto(server.url);
    await waitForFrames(page, 5);
    // The first touch; later ones must wake the sound as well.
    await page.touchscreen.tap(20, 20);
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await page.touchscreen.tap(20, 20);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running',
      { timeout: 5000 });
    await page.close();
  });

  // A held finger at a late level runs the runner into an obstacle.
  for (const vibration of [1, 0]) {
    test(`death vibrates through navigator.vibrate only with Vibration ${vibration}`, async () => {
      const page = await openPage(browser);
      await page.goto(server.url);
      await waitForFrames(page, 5);
      await storePrefs(page, { Level: 60, InputType: 1, Vibration: vibration, Sound: 0 });
      await recordVibrations(page);
      await startWith(page, ['--scene', 'level']);
      await page.reload();
      await waitForFrames(page, 30);
      const dead = () => page.evaluate(() => panDash.sceneDump().objects.some(
        (o) => o.components && o.components.PlayerMovement && o.components.PlayerMovement.dead));
      await page.touchscreen.touchStart(195, 600);
      const end = Date.now() + 60000;
      while (!(await dead()) && Date.now() < end) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await page.touchscreen.touchEnd();
      assert.ok(await dead(), 'the runner died');
      await new Promise((resolve) => setTimeout(resolve, 300));
      const calls = await page.evaluate(() => window.vibrations);
      if (vibration === 1) {
        assert.ok(calls.length === 1 && calls[0] > 0, `vibrations: ${calls}`);
      } else {
        assert.deepEqual(calls, []);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('the web build across starts in chromium', { skip: skip ?? false }, () => {
  test('after the first load a service worker runs the game with the server stopped', async () => {
    const online = await serve();
    const browser = await launchBrowser();
    let server = online;
    try {
      const page = await openPage(browser);
      await page.goto(online.url);
      await waitForFrames(page, 5);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 30000 });
      await online.close();
      server = null;
      await page.reload();
      await waitForFrames(page, 10);
      assert.equal((await sceneDump(page)).scene, 'menu');
      await waitForSounds(page);
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
      await server?.close();
    }
  });

  test('a new build is fetched in the background and plays from the next start', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-build-'));
    fs.cpSync(webDir, folder, { recursive: true });
    // The next build, as the server's folder gets it: its page says so, its cache is new.
    const update = () => {
      for (const name of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) {
        fs.rmSync(path.join(folder, name), { force: true });
      }
      const page = path.join(folder, 'index.html');
      fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>',
        '<meta name="build" content="second"><title>'));
      const worker = path.join(folder, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace("'pan-dash-", "'pan-dash-2"));
    };
    const build = (tab) => tab.evaluate(() => document.querySelector('meta[name="build"]')
      ?.content ?? 'first');

    const server = await serve(0, folder);
    const browser = await launchBrowser();
    try {
      let tab = await openPage(browser);
      await tab.goto(server.url);
      await waitForFrames(tab, 5);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 30000 });
      update();
      // The running build stays whole while the new one installs beside it.
      await tab.reload();
      await waitForFrames(tab, 5);
      assert.equal(await build(tab), 'first');
      await tab.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())
        ?.waiting != null, { timeout: 30000 });
      await tab.close();
      tab = await openPage(browser);
      await tab.goto(server.url);
      await waitForFrames(tab, 5);
      assert.equal(await build(tab), 'second');
      // The first build's cache went as a whole.
      const names = await tab.evaluate(() => caches.keys());
      assert.equal(names.length, 1, names);
      assert.match(names[0], /^pan-dash-2/);
      assert.deepEqual(tab.errors, []);
    } finally {
      await browser.close();
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  test('progress survives a browser restart with the same profile', async () => {
    const server = await serve();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-profile-'));
    try {
      let browser = await launchBrowser([], profile);
      let page = await openPage(browser);
      await page.goto(server.url);
      await waitForFrames(page, 5);
      await waitForStoredJson(page, 'prefs.json', (prefs) => prefs.Level === 1);
      await storePrefs(page, { Level: 12 });
      await browser.close();

      browser = await launchBrowser([], profile);
      page = await openPage(browser);
      await page.goto(server.url);
      await waitForFrames(page, 5);
      const session = findComponent(await sceneDump(page), 'ScenesSharedInfo');
      assert.equal(session.component.firstLevelInTheSession, 12);
      await browser.close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
      await server.close();
    }
  });
});

if (skip) {
  console.log(`web tests skipped: ${skip}`);
}
