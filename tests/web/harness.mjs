// Serves build/web on 127.0.0.1 and drives Debian's chromium through puppeteer-core: the page
// as a phone would open it (portrait viewport, touch), with its console errors collected.
import fs from 'node:fs';
import http from 'node:http';
import { spawn } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(here, '../../build/web');
export const assetsDir = path.resolve(here, '../../assets');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const serveScript = path.resolve(here, '../../scripts/serve-web.sh');


// Why the browser tests cannot run here, or null when they can.
export function unavailableReason() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) {
    return 'no web build in build/web (scripts/web.sh makes it)';
  }
  if (!fs.existsSync(chromiumPath)) {
    return `no chromium at ${chromiumPath}`;
  }
  return null;
}

// scripts/serve-web.sh on 127.0.0.1: on a free port, or on `port` to come back to the same
// origin (and so the same storage) after a stop; build/web or another folder; with the script's
// switches (`--log` fills `answers` with one {method, path, status, bytes, encoding} each).
export function serve(port = 0, folder = webDir, switches = []) {
  const server = spawn('bash', [serveScript, ...switches, String(port), folder],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const answers = [];
  const keepAnswers = (line) => {
    const answer = /^(\w+) (\S+) (\d+) (\d+) (\S+)$/.exec(line);
    if (answer) {
      answers.push({ method: answer[1], path: answer[2], status: Number(answer[3]),
        bytes: Number(answer[4]), encoding: answer[5] });
    }
  };
  return new Promise((resolve, reject) => {
    let output = '';
    server.on('exit', (code) => reject(new Error(`serve-web.sh exited with ${code}: ${output}`)));
    server.stdout.on('data', function started(chunk) {
      output += chunk;
      const address = /127\.0\.0\.1:(\d+)\//.exec(output);
      if (address) {
        server.stdout.off('data', started);
        let partial = '';
        const feed = (text) => {
          const lines = (partial + text).split('\n');
          partial = lines.pop();
          lines.forEach(keepAnswers);
        };
        feed(output);
        server.stdout.on('data', (more) => {
          output += more;
          feed(more);
        });
        server.removeAllListeners('exit');
        const stopped = new Promise((done) => server.on('exit', done));
        resolve({
          port: Number(address[1]),
          url: `http://127.0.0.1:${address[1]}/`,
          output: () => output,
          answers,
          close: () => {
            server.kill();
            return stopped;
          },
        });
      }
    });
  });
}

// SwiftShader gives WebGL 2 without a GPU; the sandbox cannot start as root. A given profile
// folder is kept (a restart with the same profile); otherwise a fresh one is removed on close.
export async function launchBrowser(extraArgs = [], userDataDir = null) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const profile = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath, headless: true, args, userDataDir: profile,
  });
  if (!userDataDir) {
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();
      fs.rmSync(profile, { recursive: true, force: true });
    };
  }
  return browser;
}

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
  hasTouch: true };

// A phone-sized page whose console errors and uncaught exceptions are collected in `errors`.
export async function openPage(browser, viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      page.errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  return page;
}

// Sets fields of the page's Module as it is made, before the game reads them: the switches a
// test starts the game with (which a release page's address cannot give), or the render scale.
export function patchModule(page, fields) {
  return page.evaluateOnNewDocument((values) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = Object.assign(value, values);
      },
    });
  }, fields);
}

export function startWith(page, args) {
  return patchModule(page, { arguments: args });
}

// Every navigator.vibrate call of the page, in `window.vibrations`.
export function recordVibrations(page) {
  return page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
}

export async function waitForFrames(page, frames, timeout = 60000) {
  await page.waitForFunction(
    (count) => window.firstFrameMs !== undefined && panDash.sceneDump().frame >= count,
    { timeout, polling: 50 }, frames);
}

// Resolves once the page has written the sounds it fetches after the menu shows.
export function waitForSounds(page, timeout = 30000) {
  return page.waitForFunction(
    () => typeof FS !== 'undefined' && FS.analyzePath('/assets/sounds/swipe.wav').exists,
    { timeout, polling: 50 });
}

export function sceneDump(page) {
  return page.evaluate(() => panDash.sceneDump());
}

export function findObject(dump, name) {
  return dump.objects.find((object) => object.path === name || object.path.endsWith('/' + name));
}

export function findComponent(dump, type) {
  for (const object of dump.objects) {
    if (object.components && object.components[type]) {
      return { object, component: object.components[type] };
    }
  }
  return null;
}

// Colours of the page's screenshot, counted in the page itself: [[rgb, count], ...] by count.
export async function screenshotColours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return [...counts.entries()].sort((a, b) => b[1] - a[1])
      .map(([key, count]) => [[key >> 16, (key >> 8) & 255, key & 255], count]);
  }, png);
}

// The stored files of the data folder as they are in IndexedDB (not the page's memory).
export function storedFile(page, name) {
  return page.evaluate((fileName) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const request = db.transaction('FILE_DATA').objectStore('FILE_DATA')
        .get(`/libsdl/PanDash studio/Pan Dash/${fileName}`);
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const record = request.result;
        db.close();
        resolve(record && record.contents ? new TextDecoder().decode(record.contents) : null);
      };
    };
  }), name);
}

// The stored file parsed as JSON once `accept` takes it; copies to IndexedDB finish a moment
// after the write that started them.
export async function waitForStoredJson(page, name, accept, timeout = 10000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    const text = await storedFile(page, name);
    last = text ? JSON.parse(text) : null;
    if (last && accept(last)) {
      return last;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${name} in storage is still ${JSON.stringify(last)}`);
}

// Changes stored preferences as an earlier session would have left them; they apply from the
// next start of the page.
export function storePrefs(page, changes) {
  return page.evaluate(async (values) => {
    const file = '/libsdl/PanDash studio/Pan Dash/prefs.json';
    const prefs = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    Object.assign(prefs, values);
    FS.writeFile(file, JSON.stringify(prefs));
    await panDash.saveData();
  }, changes);
}

// A touch on a point of the game's 1080-wide reference screen (centre origin, y up), scaled to
// the canvas.
export async function tapReference(page, [x, y]) {
  const box = await page.$eval('#canvas', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  const scale = box.width / 1080;
  await page.touchscreen.tap(box.left + box.width / 2 + x * scale,
    box.top + box.height / 2 - y * scale);
}
