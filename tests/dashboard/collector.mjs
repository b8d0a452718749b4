// The real collector binary on a port the system picks, in a fresh folder, for one test file.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export async function startCollector(binary, extraArgs = []) {
  const folder = mkdtempSync(path.join(tmpdir(), 'dashboard-test-'));
  const store = path.join(folder, 'store');
  const child = spawn(binary, ['--dir', store, '--port', '0', ...extraArgs],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`collector did not start:\n${log}`)), 20000);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`collector ended (${code}):\n${log}`)));
  });
  const key = readFileSync(path.join(store, 'build-keys'), 'utf8').trim().split('\n')[0].split(' ')[0];
  const token = readFileSync(path.join(store, 'admin-token'), 'utf8').trim();
  return {
    url: `http://127.0.0.1:${port}`,
    key,
    token,
    log: () => log,
    async post(events) {
      const answer = await fetch(`http://127.0.0.1:${port}/v1/events`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Build-Key': key },
        body: JSON.stringify(events),
      });
      if (answer.status !== 200) throw new Error(`batch refused: ${await answer.text()}`);
    },
    async stop() {
      const ended = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await ended;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
