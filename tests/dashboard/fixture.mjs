// Forty players over two days, made so that the figures are easy to count: level L's swipe
// completions report (install % 3) deaths, except level 3, where every swipe player died six
// times, far above the predicted curve written beside them.
export const firstDayMs = Date.UTC(2026, 2, 1);
const dayMs = 86400000;
export const crash = 'SIGSEGV in RoadBuilder::Place';

function hex(number, width = 32) {
  return number.toString(16).padStart(width, '0');
}

let made = 0;
function event(player, session, day, type, fields) {
  made += 1;
  return Object.assign({
    v: 1, id: hex(made), install: player.install, session: session.id,
    sessionNumber: session.number, seq: session.seq++,
    clientTime: firstDayMs + day * dayMs + 3600000 + made * 1000, time: 1,
    build: player.build, platform: 'linux', inputMode: player.mode, type,
  }, fields);
}

export function makePlayers() {
  const events = [];
  for (let i = 0; i < 40; i += 1) {
    const player = { install: hex(i + 1), build: i < 30 ? '1.0' : '1.1', mode: i % 2 ? 'hold' : 'swipe' };
    const first = { id: hex(1000 + i), number: 1, seq: 0 };
    events.push(event(player, first, 0, 'session_start', {}));
    if (i % 2 === 0) {
      events.push(event(player, first, 0, 'design', { name: 'Show continue option' }));
      if (i % 4 === 0) events.push(event(player, first, 0, 'design', { name: 'ClickOnRespawn' }));
    }
    for (let level = 1; level <= 1 + (i % 5); level += 1) {
      const deaths = level === 3 && player.mode === 'swipe' ? 6 : i % 3;
      events.push(event(player, first, 0, 'progression',
        { status: 'complete', name: String(level).padStart(4, '0'), score: deaths }));
    }
    if (i < 3) {
      events.push(event(player, first, 0, 'error',
        { severity: 'critical', message: crash, report: 'signal 11\n#0 game+0x1f2a' }));
    }
    if (i >= 10 && i < 15) {
      events.push(event(player, first, 0, 'error',
        { severity: 'info', message: 'Rewarded not shown with internet access' }));
    }
    events.push(event(player, first, 0, 'session_end', { length: 60 * (1 + (i % 10)) }));
    if (i % 4 === 0) {
      const next = { id: hex(2000 + i), number: 2, seq: 0 };
      events.push(event(player, next, 1, 'session_start', {}));
    }
  }
  return events;
}

// The predicted deaths per level, as scripts/difficulty.sh writes them.
export function curveTsv() {
  let text = 'mode\tskill\tlevel\tpassChance\texpectedDeaths\teasiestStage\thardestStage\thardestSegment\n';
  for (const mode of ['swipe', 'hold']) {
    for (const [skill, deaths] of [['steady', 0.5], ['casual', 1.0], ['shaky', 2.0]]) {
      for (let level = 1; level <= 5; level += 1) {
        text += `${mode}\t${skill}\t${level}\t0.5\t${deaths.toFixed(3)}\t0\t0\t-\n`;
      }
    }
  }
  return text;
}

// The figures counted straight from the events, apart from the collector's queries.
export function countFigures(events, build = '') {
  const chosen = events.filter((e) => build === '' || e.build === build);
  const dayOf = (e) => new Date(e.clientTime).toISOString().slice(0, 10);
  const days = [...new Set(chosen.map(dayOf))].sort();
  const players = days.map((day) => new Set(chosen.filter((e) => dayOf(e) === day).map((e) => e.install)).size);
  const installs = new Set(chosen.map((e) => e.install)).size;
  const completes = chosen.filter((e) => e.type === 'progression');
  const levels = [...new Set(completes.map((e) => Number(e.name)))].sort((a, b) => a - b);
  const funnel = [100, ...levels.map((level) => (100 * new Set(completes
    .filter((e) => Number(e.name) === level).map((e) => e.install)).size) / installs)];
  const swipeDeaths = levels.map((level) => {
    const scores = completes.filter((e) => Number(e.name) === level && e.inputMode === 'swipe').map((e) => e.score);
    return { x: level, y: scores.reduce((a, b) => a + b, 0) / scores.length };
  });
  return { days, players, funnel, swipeDeaths };
}
