// Prints the web build's figures as a phone meets it (not part of the test command): bytes per
// file raw, gzip and brotli; time to the menu on DevTools' Fast and Slow 4G, first and second
// visit; mean frame time in the level with a held finger at pixel ratios 1 and 3, uncapped,
// capped and with the adaptive scale. Times to the menu are the median of RUNS runs (3 unless
// given), with the CPU slowed down CPU times (1 unless given; a phone is about 4); --no-frames
// leaves out the frame times.
//   node tests/web/figures.mjs [--runs RUNS] [--cpu CPU] [--no-frames]
import fs from 'node:fs';
import path from 'node:path';

import { PredefinedNetworkConditions } from 'puppeteer-core';

import {
  launchBrowser, openPage, patchModule, phone, serve, storePrefs, waitForFrames, webDir,
} from './harness.mjs';

function sizes() {
  const rows = [];
  for (const name of fs.readdirSync(webDir).sort()) {
    if (name.endsWith('.br') || name.endsWith('.gz')) {
      continue;
    }
    const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
    const file = path.join(webDir, name);
    rows.push({ file: name, raw: size(file), gzip: size(file + '.gz'), brotli: size(file + '.br') });
  }
  return rows;
}

async function timeToMenu(server, preset, slowdown) {
  const browser = await launchBrowser();
  try {
    const page = await openPage(browser);
    await page.emulateNetworkConditions(PredefinedNetworkConditions[preset]);
    await page.emulateCPUThrottling(slowdown);
    await page.goto(server.url);
    await waitForFrames(page, 1, 180000);
    const first = await page.evaluate(() => window.firstFrameMs);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
      { timeout: 60000 });
    await page.reload();
    await waitForFrames(page, 1, 180000);
    const second = await page.evaluate(() => window.firstFrameMs);
    return { firstVisitMs: Math.round(first), secondVisitMs: Math.round(second) };
  } finally {
    await browser.close();
  }
}

// Mean frame time over a few seconds of the level with the runner running (hold mode).
async function frameTime(server, ratio, fields, label) {
  const browser = await launchBrowser();
  try {
    let page = await openPage(browser, { ...phone, deviceScaleFactor: ratio });
    await page.goto(server.url);
    await waitForFrames(page, 5);
    await storePrefs(page, { Level: 3, InputType: 1, Sound: 0 });
    await page.close();
    page = await openPage(browser, { ...phone, deviceScaleFactor: ratio });
    await patchModule(page, { ...fields, arguments: ['--scene', 'level'] });
    await page.goto(server.url);
    await waitForFrames(page, 60);
    await page.touchscreen.touchStart(195, 600);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const start = await page.evaluate(() => panDash.frameFigures());
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const end = await page.evaluate(() => panDash.frameFigures());
    await page.touchscreen.touchEnd();
    const backing = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
    const meanMs = (end.meanMs * end.frames - start.meanMs * start.frames)
      / (end.frames - start.frames);
    return { ratio, scale: label, backing, meanFrameMs: Number(meanMs.toFixed(1)) };
  } finally {
    await browser.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : Math.round((sorted[middle - 1] + sorted[middle]) / 2);
}

const options = process.argv.slice(2);
const runsAt = options.indexOf('--runs');
const runs = runsAt >= 0 ? Number(options[runsAt + 1]) : 3;
if (!Number.isInteger(runs) || runs < 1) {
  throw new Error(`--runs takes a whole number of runs, not ${options[runsAt + 1]}`);
}

const cpuAt = options.indexOf('--cpu');
const slowdown = cpuAt >= 0 ? Number(options[cpuAt + 1]) : 1;
if (!(slowdown >= 1)) {
  throw new Error(`--cpu takes a slowdown of 1 or more, not ${options[cpuAt + 1]}`);
}

const server = await serve();
try {
  console.table(sizes());
  const times = [];
  for (const preset of ['Fast 4G', 'Slow 4G']) {
    const measured = [];
    for (let run = 0; run < runs; run += 1) {
      measured.push(await timeToMenu(server, preset, slowdown));
    }
    const first = measured.map((time) => time.firstVisitMs);
    const second = measured.map((time) => time.secondVisitMs);
    times.push({
      preset,
      cpuSlowdown: slowdown,
      firstVisitMs: median(first),
      secondVisitMs: median(second),
      firstVisitRuns: first.join(' '),
      secondVisitRuns: second.join(' '),
    });
  }
  console.table(times);
  if (!options.includes('--no-frames')) {
    const frames = [];
    for (const ratio of [1, 3]) {
      frames.push(await frameTime(server, ratio,
        { maxRenderScale: ratio, adaptiveRenderScale: false }, 'uncapped'));
      frames.push(await frameTime(server, ratio,
        { maxRenderScale: 2, adaptiveRenderScale: false }, 'capped at 2'));
      frames.push(await frameTime(server, ratio, {}, 'capped, adaptive'));
    }
    console.table(frames);
  }
} finally {
  await server.close();
}
