// Serves build/web on 127.0.0.1 and drives Debian's chromium through puppeteer-core: the page
// as a phone would open it (portrait viewport, touch), with its console errors collected.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(here, '../../build/web');
export const assetsDir = path.resolve(here, '../../assets');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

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

export function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(webDir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(webDir)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// SwiftShader gives WebGL 2 without a GPU; the sandbox cannot start as root.
export async function launchBrowser(extraArgs = []) {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath, headless: true, args, userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A phone-sized page whose console errors and uncaught exceptions are collected in `errors`.
export async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true,
    hasTouch: true });
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      page.errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  return page;
}

export async function waitForFrames(page, frames, timeout = 60000) {
  await page.waitForFunction(
    (count) => window.firstFrameMs !== undefined && panDash.sceneDump().frame >= count,
    { timeout, polling: 50 }, frames);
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
