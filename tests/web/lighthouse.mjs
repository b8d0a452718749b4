// Lighthouse's view of the web build (not part of the test command): the four category scores
// and the start-up metrics of each run, and their medians, for the mobile preset (simulated slow
// 4G, 4x CPU slowdown) and the desktop one. Debian's chromium, the page on 127.0.0.1.
//   node tests/web/lighthouse.mjs [--runs RUNS] [--preset mobile|desktop|both]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { chromiumPath, serve } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const cli = path.join(here, 'node_modules/lighthouse/cli/index.js');
const run = promisify(execFile);

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}

const runs = Number(option('--runs', '3'));
const presets = option('--preset', 'both') === 'both' ? ['mobile', 'desktop']
  : [option('--preset')];
const metrics = {
  tbtMs: 'total-blocking-time', lcpMs: 'largest-contentful-paint',
  fcpMs: 'first-contentful-paint', ttiMs: 'interactive', maxFidMs: 'max-potential-fid',
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function audit(url, preset, output) {
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) {
    flags.push('--no-sandbox');
  }
  const args = [cli, url, '--quiet', '--output=json', `--output-path=${output}`,
    `--chrome-flags=${flags.join(' ')}`];
  if (preset === 'desktop') {
    args.push('--preset=desktop');
  }
  await run(process.execPath, args, { env: { ...process.env, CHROME_PATH: chromiumPath },
    maxBuffer: 1 << 26 });
  const report = JSON.parse(fs.readFileSync(output, 'utf8'));
  const row = {};
  for (const [name, category] of Object.entries(report.categories)) {
    row[name] = Math.round(category.score * 100);
  }
  for (const [name, id] of Object.entries(metrics)) {
    row[name] = Math.round(report.audits[id].numericValue);
  }
  return row;
}

const server = await serve();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-lighthouse-'));
try {
  for (const preset of presets) {
    const rows = [];
    for (let i = 0; i < runs; i += 1) {
      rows.push(await audit(server.url, preset, path.join(folder, `${preset}-${i}.json`)));
      console.log(preset, `run ${i + 1}`, JSON.stringify(rows.at(-1)));
    }
    const middle = {};
    for (const key of Object.keys(rows[0])) {
      middle[key] = median(rows.map((row) => row[key]));
    }
    console.log(preset, 'median', JSON.stringify(middle));
  }
} finally {
  await server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
