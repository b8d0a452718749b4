// The dashboard page in Debian's chromium against the real collector: it asks for the token,
// draws every chart with the figures counted from the fixture, lists the level off the
// predicted curve, filters by build, fits a phone and shows nothing for a wrong token.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { startCollector } from './collector.mjs';
import { countFigures, crash, curveTsv, makePlayers } from './fixture.mjs';

const collectorBinary = process.env.COLLECTOR ?? path.resolve('../../build/release/src/collector/collector');
const shots = process.env.SHOTS ?? path.resolve('../../build/dashboard-shots');
const charts = ['daily', 'session-length', 'returns', 'funnel', 'deaths-swipe', 'deaths-hold',
  'offers', 'ads'];

let collector;
let browser;
const events = makePlayers();

before(async () => {
  const curve = path.join(mkdtempSync(path.join(tmpdir(), 'dashboard-curve-')), 'curve.tsv');
  writeFileSync(curve, curveTsv());
  collector = await startCollector(collectorBinary, ['--curve', curve]);
  await collector.post(events);
  mkdirSync(shots, { recursive: true });
  const args = ['--headless=new', '--disable-gpu', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

after(async () => {
  await browser?.close();
  await collector?.stop();
});

async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const faults = [];
  page.on('console', (message) => {
    if (message.type() === 'error') faults.push(message.text());
  });
  page.on('pageerror', (error) => faults.push(error.message));
  await page.goto(`${collector.url}/dashboard/`, { waitUntil: 'load' });
  return { page, faults };
}

async function signIn(page, token) {
  await page.waitForSelector('#token', { visible: true });
  await page.type('#token', token);
  await page.click('#sign-in button[type=submit]');
}

async function drawn(page) {
  await page.waitForSelector('body[data-drawn=yes]', { timeout: 20000 });
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const chart = Chart.getChart(document.getElementById(id));
    return [id, chart && {
      width: chart.chartArea.right - chart.chartArea.left,
      canvasWidth: chart.canvas.getBoundingClientRect().width,
      labels: chart.data.labels ?? [],
      datasets: chart.data.datasets.map((d) => ({ label: d.label, data: d.data })),
    }];
  })), charts);
}

const near = (actual, expected) => assert.ok(Math.abs(actual - expected) < 1e-9, `${actual} != ${expected}`);

test('every chart is drawn with the figures counted from the events', async () => {
  const { page, faults } = await openPage({ width: 1280, height: 720 });
  await signIn(page, collector.token);
  const shown = await drawn(page);
  for (const id of charts) {
    assert.ok(shown[id], `${id}: no chart`);
    assert.ok(shown[id].width > 200, `${id}: drawn ${shown[id].width} px wide`);
  }
  const counted = countFigures(events);
  assert.deepEqual(shown.daily.labels, counted.days);
  assert.deepEqual(shown.daily.datasets[0].data, counted.players);
  assert.deepEqual(shown.funnel.datasets[0].data, counted.funnel);
  const swipe = shown['deaths-swipe'].datasets;
  assert.deepEqual(swipe.map((d) => d.label), ['players (swipe), mean deaths', 'predicted steady',
    'predicted casual', 'predicted shaky']);
  assert.equal(swipe[0].data.length, counted.swipeDeaths.length);
  swipe[0].data.forEach((point, i) => {
    assert.equal(point.x, counted.swipeDeaths[i].x);
    near(point.y, counted.swipeDeaths[i].y);
  });
  // Ten of the forty first-day installs came back the next day.
  assert.equal(shown.returns.datasets[0].data[0], 25);
  // Twenty were offered a continue at level 1 and ten took it.
  assert.equal(shown.offers.datasets[0].data[0], 50);
  assert.equal(shown.ads.datasets[1].data.reduce((a, b) => a + b, 0), 5);

  const offCurve = await page.$$eval('#off-curve tbody tr', (rows) => rows.map((r) => r.innerText));
  assert.equal(offCurve.length, 1, offCurve.join('\n'));
  assert.match(offCurve[0], /^swipe\s+3\s+12\s+6\.00 ± 0\.00\s+steady 0\.50, casual 1\.00, shaky 2\.00\s+more than predicted$/);
  const errors = await page.$$eval('#errors tbody tr', (rows) => rows.map((r) => r.innerText));
  assert.equal(errors.length, 1);
  assert.match(errors[0], new RegExp(`^critical\\s+${crash.replace(/[:]/g, '\\$&')}\\s+3\\s+3\\s+3\\s+1\\.0`));
  await page.screenshot({ path: path.join(shots, 'dashboard-1280x720.png'), fullPage: true });
  assert.deepEqual(faults, []);
  await page.close();
});

test('the build filter narrows every figure to that build', async () => {
  const { page } = await openPage({ width: 1280, height: 720 });
  await signIn(page, collector.token);
  await drawn(page);
  await page.evaluate(() => { document.body.dataset.drawn = ''; });
  await page.select('#build', '1.1');
  await page.click('#filter button[type=submit]');
  const shown = await drawn(page);
  const counted = countFigures(events, '1.1');
  assert.deepEqual(shown.daily.datasets[0].data, counted.players);
  assert.deepEqual(shown.funnel.datasets[0].data, counted.funnel);
  await page.close();
});

test('on a phone every chart fits the screen', async () => {
  const { page, faults } = await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 });
  await signIn(page, collector.token);
  const shown = await drawn(page);
  const pageWidth = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(pageWidth <= 390, `the page is ${pageWidth} px wide`);
  for (const id of charts) {
    assert.ok(shown[id].canvasWidth <= 390 && shown[id].canvasWidth >= 300,
      `${id}: ${shown[id].canvasWidth} px wide`);
  }
  await page.screenshot({ path: path.join(shots, 'dashboard-390x844.png'), fullPage: true });
  // One picture a section as well, at the phone's size, to read each chart by.
  const sections = await page.$$('section');
  for (const [i, section] of sections.entries()) {
    await section.screenshot({ path: path.join(shots, `phone-section-${i + 1}.png`) });
  }
  assert.deepEqual(faults, []);
  await page.close();
});

test('a wrong token gets the sign-in again and no figures', async () => {
  const { page } = await openPage({ width: 1280, height: 720 });
  await signIn(page, `${collector.token}0`);
  await page.waitForFunction(() => document.getElementById('sign-in-fault').textContent !== '');
  assert.equal(await page.$eval('#sign-in-fault', (e) => e.textContent), 'The collector refused the token.');
  assert.equal(await page.$eval('#board', (e) => e.hidden), true);
  assert.equal(await page.evaluate(() => Chart.getChart(document.getElementById('daily'))), undefined);
  assert.equal(await page.evaluate(() => sessionStorage.length), 0);
  const answer = await fetch(`${collector.url}/v1/dashboard`, { headers: { Authorization: `Bearer ${collector.token}0` } });
  assert.equal(answer.status, 401);
  await page.close();
});
