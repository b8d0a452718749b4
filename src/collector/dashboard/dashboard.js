'use strict';
// The studio's view of its players: asks for the admin token once per tab (kept in
// sessionStorage, sent only as a Bearer header), then draws the collector's figures.

const tokenKey = 'pan-dash-admin-token';
const skillColours = { steady: '#2e7d32', casual: '#f9a825', shaky: '#c62828' };
const modeColours = { swipe: '#1565c0', hold: '#6a1b9a' };
// A level is compared with the prediction only once this many players completed it.
const fewestCompletions = 10;
const charts = {};

const element = (id) => document.getElementById(id);

function percent(part, whole) {
  return whole > 0 ? (100 * part) / whole : null;
}

function draw(id, config) {
  if (charts[id]) {
    charts[id].destroy();
  }
  config.options = Object.assign(
    { responsive: true, maintainAspectRatio: false, animation: false,
      interaction: { mode: 'nearest', intersect: false } },
    config.options || {});
  charts[id] = new Chart(element(id), config);
}

function axes(yTitle, xTitle, extra) {
  return Object.assign({
    x: { title: { display: !!xTitle, text: xTitle } },
    y: { beginAtZero: true, title: { display: true, text: yTitle } },
  }, extra || {});
}

function drawDaily(data) {
  draw('daily', {
    type: 'line',
    data: {
      labels: data.daily.map((d) => d.day),
      datasets: [
        { label: 'players', data: data.daily.map((d) => d.players), borderColor: '#1565c0' },
        { label: 'sessions', data: data.daily.map((d) => d.sessions), borderColor: '#ef6c00' },
      ],
    },
    options: { scales: axes('per day') },
  });
}

function drawSessionLength(data) {
  const buckets = data.sessionLength.buckets;
  const labels = buckets.map((b, i) => {
    const low = i === 0 ? 0 : buckets[i - 1].upToSeconds / 60;
    return b.upToSeconds === null ? `${low}+ min` : `${low}–${b.upToSeconds / 60} min`;
  });
  draw('session-length', {
    type: 'bar',
    data: { labels, datasets: [{ label: 'sessions', data: buckets.map((b) => b.sessions),
      backgroundColor: '#42a5f5' }] },
    options: { scales: axes('sessions', 'length') },
  });
  const mean = data.sessionLength.daily.map((d) => `${d.day}: ${(d.meanSeconds / 60).toFixed(1)} min`);
  element('session-length').closest('section').querySelector('.note').textContent =
    'Sessions by the length their end reported. Mean per day: ' + (mean.join(', ') || 'none');
}

function drawReturns(data) {
  draw('returns', {
    type: 'bar',
    data: {
      labels: data.returns.map((r) => r.cohort),
      datasets: [
        { label: 'day-1 return %', backgroundColor: '#26a69a',
          data: data.returns.map((r) => (r.day1 === null ? null : percent(r.day1, r.installs))) },
        { label: 'day-7 return %', backgroundColor: '#7e57c2',
          data: data.returns.map((r) => (r.day7 === null ? null : percent(r.day7, r.installs))) },
      ],
    },
    options: { scales: axes('% of the day\'s new installs', 'first day') },
  });
}

function drawFunnel(data) {
  const first = data.funnel.length > 0 ? data.funnel[0].installs : 0;
  draw('funnel', {
    type: 'bar',
    data: {
      labels: data.funnel.map((f) => f.level),
      datasets: [{ label: '% of installs that reached the level', backgroundColor: '#5c6bc0',
        data: data.funnel.map((f) => percent(f.installs, first)) }],
    },
    options: { scales: axes('% of installs', 'level', {}) },
  });
}

// Levels where players die more or less than every predicted skill, beyond two standard errors.
function offCurve(deaths, curve) {
  const predicted = new Map();
  for (const p of curve.points) {
    const key = `${p.mode}/${p.level}`;
    if (!predicted.has(key)) predicted.set(key, []);
    predicted.get(key).push(p);
  }
  const off = [];
  for (const d of deaths) {
    const skills = predicted.get(`${d.mode}/${d.level}`);
    if (!skills || d.completions < fewestCompletions) continue;
    const expected = skills.map((s) => s.expectedDeaths);
    const low = Math.min(...expected);
    const high = Math.max(...expected);
    const margin = 2 * d.standardError;
    if (d.meanDeaths - margin > high) off.push(Object.assign({ side: 'more', skills }, d));
    else if (d.meanDeaths + margin < low) off.push(Object.assign({ side: 'fewer', skills }, d));
  }
  return off;
}

function drawDeaths(data, curve) {
  for (const mode of ['swipe', 'hold']) {
    const observed = data.deaths.filter((d) => d.mode === mode);
    const datasets = [{
      type: 'scatter', label: `players (${mode}), mean deaths`, backgroundColor: modeColours[mode],
      data: observed.map((d) => ({ x: d.level, y: d.meanDeaths })),
    }];
    for (const skill of Object.keys(skillColours)) {
      const points = curve.points.filter((p) => p.mode === mode && p.skill === skill);
      if (points.length === 0) continue;
      datasets.push({
        type: 'line', label: `predicted ${skill}`, borderColor: skillColours[skill],
        pointRadius: 0, borderWidth: 1.5,
        data: points.map((p) => ({ x: p.level, y: p.expectedDeaths })),
      });
    }
    draw(`deaths-${mode}`, {
      data: { datasets },
      options: {
        plugins: { title: { display: true, text: `${mode} mode` } },
        scales: axes('deaths per completion', 'level', { x: { type: 'linear', min: 1,
          ticks: { precision: 0 }, title: { display: true, text: 'level' } } }),
      },
    });
  }
  const body = element('off-curve').tBodies[0];
  body.replaceChildren();
  const off = offCurve(data.deaths, curve);
  for (const d of off) {
    const predicted = d.skills.map((s) => `${s.skill} ${s.expectedDeaths.toFixed(2)}`).join(', ');
    addRow(body, [d.mode, d.level, d.completions,
      `${d.meanDeaths.toFixed(2)} ± ${d.standardError.toFixed(2)}`, predicted,
      `${d.side} than predicted`]);
  }
  if (off.length === 0) {
    addRow(body, [curve.points.length === 0 ? 'no predicted curve given to the collector'
      : 'none']);
  }
}

function drawOffers(data) {
  const reached = new Map(data.funnel.map((f) => [f.level, f.installs]));
  draw('offers', {
    type: 'line',
    data: {
      labels: data.offers.map((o) => o.level),
      datasets: [
        { label: 'continue %', borderColor: '#00897b',
          data: data.offers.map((o) => percent(o.continued, o.continueOffered)) },
        { label: 'skip %', borderColor: '#d81b60',
          data: data.offers.map((o) => percent(o.skipped, reached.get(o.level) || 0)) },
      ],
    },
    options: { scales: axes('%', 'level') },
  });
}

function drawAds(data) {
  draw('ads', {
    type: 'bar',
    data: {
      labels: data.ads.map((a) => a.day),
      datasets: [
        { label: 'interstitial not shown', backgroundColor: '#8d6e63',
          data: data.ads.map((a) => a.interstitialNotShown) },
        { label: 'rewarded not shown', backgroundColor: '#ffb300',
          data: data.ads.map((a) => a.rewardedNotShown) },
      ],
    },
    options: { scales: axes('errors per day') },
  });
}

function addRow(body, cells) {
  const row = body.insertRow();
  for (const cell of cells) {
    const td = row.insertCell();
    if (cell instanceof Node) td.append(cell);
    else td.textContent = String(cell);
  }
  return row;
}

function drawErrors(data) {
  const body = element('errors').tBodies[0];
  body.replaceChildren();
  for (const e of data.errors) {
    let message = e.message;
    if (e.report !== null) {
      const details = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = e.message;
      const report = document.createElement('pre');
      report.textContent = e.report;
      details.append(summary, report);
      message = details;
    }
    const row = addRow(body, [e.severity, message, e.count, e.installs, e.reports,
      e.builds.join(', '), new Date(e.lastSeen).toISOString().slice(0, 16).replace('T', ' ')]);
    row.cells[1].className = 'message';
  }
  if (data.errors.length === 0) addRow(body, ['none']);
}

function fillBuilds(data) {
  const select = element('build');
  const chosen = select.value;
  select.replaceChildren(new Option('every build', ''));
  for (const b of data.builds) select.append(new Option(`${b.build} (${b.events} events)`, b.build));
  select.value = chosen;
}

async function fetchJson(path) {
  const answer = await fetch(path, {
    headers: { Authorization: `Bearer ${sessionStorage.getItem(tokenKey)}` },
    cache: 'no-store',
  });
  if (answer.status === 401) throw new Error('refused');
  const body = await answer.json();
  if (!answer.ok) throw new Error(body.error || `answer ${answer.status}`);
  return body;
}

async function load() {
  const query = new URLSearchParams();
  for (const id of ['from', 'to', 'build']) {
    if (element(id).value) query.set(id, element(id).value);
  }
  element('status').textContent = 'loading…';
  try {
    const [data, curve] = await Promise.all([fetchJson(`/v1/dashboard?${query}`),
      fetchJson('/v1/curve')]);
    fillBuilds(data);
    drawDaily(data);
    drawSessionLength(data);
    drawReturns(data);
    drawFunnel(data);
    drawDeaths(data, curve);
    drawOffers(data);
    drawAds(data);
    drawErrors(data);
    const days = data.daily;
    element('status').textContent = days.length === 0 ? 'no events in this range'
      : `${days[0].day} to ${days[days.length - 1].day}`;
    document.body.dataset.drawn = 'yes';
  } catch (error) {
    if (error.message === 'refused') {
      signOut('The collector refused the token.');
    } else {
      element('status').textContent = `Could not load: ${error.message}`;
    }
  }
}

function signOut(why) {
  sessionStorage.removeItem(tokenKey);
  element('board').hidden = true;
  element('sign-out').hidden = true;
  element('sign-in').hidden = false;
  element('sign-in-fault').textContent = why || '';
}

function show() {
  element('sign-in').hidden = true;
  element('board').hidden = false;
  element('sign-out').hidden = false;
  load();
}

element('sign-in').addEventListener('submit', (event) => {
  event.preventDefault();
  sessionStorage.setItem(tokenKey, element('token').value.trim());
  element('token').value = '';
  show();
});
element('filter').addEventListener('submit', (event) => {
  event.preventDefault();
  load();
});
element('sign-out').addEventListener('click', () => signOut());

if (sessionStorage.getItem(tokenKey)) show();
else signOut();
