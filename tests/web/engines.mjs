// The other browser engines a phone's player may bring, driven the way their automation allows:
// Firefox ESR through puppeteer-core (WebDriver BiDi) and WebKitGTK's MiniBrowser through
// WebKitWebDriver (W3C WebDriver over HTTP). Both need a display for WebGL 2: the test command
// runs them under Xvfb.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriverPath = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.MINIBROWSER
  || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export function displayMissing() {
  return process.env.DISPLAY ? null : 'no display (the test command runs these under Xvfb)';
}

export async function launchFirefox() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath, headless: false, userDataDir: profile,
    defaultViewport: { width: 390, height: 844 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One MiniBrowser session through WebKitWebDriver: navigate, run a script, click a point,
// close.
export async function launchWebKit() {
  const port = await freePort();
  const driver = spawn(webkitDriverPath, [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    const response = await fetch(base + route, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`);
    }
    return answer.value;
  };
  const end = Date.now() + 20000;
  let session = null;
  while (!session) {
    try {
      session = await call('POST', '/session', {
        capabilities: { alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
        } },
      });
    } catch (error) {
      if (Date.now() > end) {
        driver.kill();
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }
  const id = session.sessionId;
  return {
    navigate: (url) => call('POST', `/session/${id}/url`, { url }),
    refresh: () => call('POST', `/session/${id}/refresh`, {}),
    run: (script, ...args) => call('POST', `/session/${id}/execute/sync`, { script, args }),
    runAsync: (script, ...args) => call('POST', `/session/${id}/execute/async`,
      { script, args }),
    click: (x, y) => call('POST', `/session/${id}/actions`, { actions: [{
      type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 },
        { type: 'pause', duration: 50 },
        { type: 'pointerUp', button: 0 },
      ] }] }),
    screenshot: () => call('GET', `/session/${id}/screenshot`),
    close: async () => {
      await call('DELETE', `/session/${id}`).catch(() => {});
      driver.kill();
    },
  };
}

// Polls `check` (a function body returning true when done) in the page until it holds.
export async function waitInPage(run, check, timeout = 60000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      // A page between two documents may never answer; ask again.
      last = await Promise.race([run(check), new Promise((resolve) => {
        setTimeout(() => resolve('no answer'), 5000);
      })]);
      if (last === true) {
        return;
      }
    } catch (error) {
      last = error.message;
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`still not so after ${timeout} ms: ${check} (last: ${last})`);
}
