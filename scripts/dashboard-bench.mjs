// Fills a fresh collector with EVENTS events of made-up players (sessions over seven days,
// level completions with deaths, continues, skips, ads errors and a few crashes), posted through
// its real endpoint, then times the dashboard's answer: the first after the fill and the best
// of five more.
// Usage: node scripts/dashboard-bench.mjs COLLECTOR_URL BUILD_KEY ADMIN_TOKEN EVENTS
const [url, key, token, wanted] = process.argv.slice(2);
const total = Number(wanted);
const dayMs = 86400000;
const firstDayMs = Date.UTC(2026, 2, 1);
const hex = (n) => n.toString(16).padStart(32, '0');

let made = 0;
// mulberry32: the same players on every run.
let random = 12345;
const next = () => {
  random = (random + 0x6d2b79f5) | 0;
  let t = Math.imul(random ^ (random >>> 15), 1 | random);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};

function* players() {
  for (let p = 0; ; p += 1) {
    const player = { install: hex(p + 1), build: p % 5 === 0 ? '0.2.0' : '0.1.0',
      mode: p % 2 ? 'hold' : 'swipe', level: 1 };
    const firstDay = Math.floor(next() * 7);
    for (let s = 1, day = firstDay; day < 14; s += 1, day += 1 + Math.floor(next() * 3)) {
      const session = hex(1e9 + p * 100 + s);
      let seq = 0;
      const base = firstDayMs + day * dayMs + Math.floor(next() * dayMs / 2);
      const event = (type, fields) => Object.assign({ v: 1, id: hex(++made + 1e12), install: player.install,
        session, sessionNumber: s, seq: seq++, clientTime: base + seq * 20000, time: seq * 20,
        build: player.build, platform: 'linux', inputMode: player.mode, type }, fields);
      yield event('session_start', {});
      const levels = 1 + Math.floor(next() * 6);
      for (let l = 0; l < levels; l += 1) {
        const deaths = Math.floor(next() * (1 + player.level / 10));
        if (deaths > 0) {
          yield event('design', { name: 'Show continue option' });
          if (next() < 0.3) yield event('design', { name: 'ClickOnRespawn' });
        }
        if (deaths > 3 && next() < 0.2) yield event('design', { name: 'ClickOnSkipLevel' });
        if (next() < 0.05) yield event('error', { severity: 'info', message: 'Interstitial not shown with internet access' });
        yield event('progression', { status: 'complete', name: String(player.level).padStart(4, '0'), score: deaths });
        yield event('design', { name: `timeOn${String(player.level).padStart(4, '0')}`, value: 20 + next() * 40 });
        player.level += 1;
      }
      if (next() < 0.002) yield event('error', { severity: 'critical', message: `SIGSEGV in Frame${Math.floor(next() * 5)}`, report: 'signal 11\n#0 game+0x1f2a' });
      yield event('session_end', { length: 30 + next() * 900 });
    }
  }
}

async function post(batch) {
  const answer = await fetch(`${url}/v1/events`, { method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Build-Key': key }, body: JSON.stringify(batch) });
  if (answer.status !== 200) throw new Error(`batch refused: ${answer.status} ${await answer.text()}`);
}

const source = players();
const started = Date.now();
let sent = 0;
while (sent < total) {
  const batches = [];
  for (let b = 0; b < 8 && sent < total; b += 1) {
    const batch = [];
    for (; batch.length < 1000 && sent < total; sent += 1) batch.push(source.next().value);
    batches.push(post(batch));
  }
  await Promise.all(batches);
}
console.log(`filled ${sent} events in ${((Date.now() - started) / 1000).toFixed(1)} s`);

async function timed(query) {
  const start = process.hrtime.bigint();
  const answer = await fetch(`${url}/v1/dashboard${query}`, { headers: { Authorization: `Bearer ${token}` } });
  const body = await answer.text();
  if (answer.status !== 200) throw new Error(`dashboard: ${answer.status} ${body}`);
  return [Number(process.hrtime.bigint() - start) / 1e6, body.length];
}
for (const query of ['', '?build=0.2.0', '?from=2026-03-05&to=2026-03-06']) {
  const [first, bytes] = await timed(query);
  let best = Infinity;
  for (let i = 0; i < 5; i += 1) best = Math.min(best, (await timed(query))[0]);
  console.log(`dashboard${query || ' (all)'}: first ${first.toFixed(0)} ms, best of 5 ${best.toFixed(0)} ms, ${bytes} bytes`);
}
