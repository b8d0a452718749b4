// The same start-and-play checks in the engines behind most phones' browsers: WebKitGTK (the
// family of Safari) and Firefox ESR, each under Xvfb.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';

import {
  displayMissing, firefoxPath, launchFirefox, launchWebKit, miniBrowserPath, waitInPage,
  webkitDriverPath,
} from './engines.mjs';
import { serve, unavailableReason } from './harness.mjs';

// Each engine behind one small interface: open a page, run a function body in it, reload,
// click a page point.
const engines = [
  {
    name: 'WebKitGTK',
    binaries: [webkitDriverPath, miniBrowserPath],
    async launch() {
      const session = await launchWebKit();
      return {
        open: (url) => session.navigate(url),
        reload: () => session.refresh(),
        run: (body) => session.run(body),
        click: (x, y) => session.click(x, y),
        close: () => session.close(),
      };
    },
  },
  {
    name: 'Firefox ESR',
    binaries: [firefoxPath],
    async launch() {
      const browser = await launchFirefox();
      const page = (await browser.pages())[0] || await browser.newPage();
      return {
        open: (url) => page.goto(url),
        reload: () => page.reload(),
        run: (body) => page.evaluate(`(() => { ${body} })()`),
        click: (x, y) => page.mouse.click(x, y),
        close: () => browser.close(),
      };
    },
  },
];

const started = 'return window.firstFrameMs !== undefined && panDash.sceneDump().frame >= 5;';
const session = `return panDash.sceneDump().objects.find((o) => o.components
  && o.components.ScenesSharedInfo).components.ScenesSharedInfo.firstLevelInTheSession;`;

for (const engine of engines) {
  const missing = unavailableReason() || displayMissing()
    || engine.binaries.filter((file) => !fs.existsSync(file)).map((file) => `no ${file}`)[0];

  describe(`the web build in ${engine.name}`, { skip: missing ?? false }, () => {
    let server;
    let browser;

    before(async () => {
      server = await serve();
      browser = await engine.launch();
    });

    after(async () => {
      await browser?.close();
      await server?.close();
    });

    test('the game starts and a tap on Play starts the level', async () => {
      await browser.open(server.url);
      await waitInPage(browser.run, started);
      const play = await browser.run(`
        const play = panDash.sceneDump().objects.find((o) => o.path.endsWith('Canvas/Play'));
        const rect = document.getElementById('canvas').getBoundingClientRect();
        const [x, y] = play.components.RectTransform.position;
        const scale = rect.width / 1080;
        return [rect.left + rect.width / 2 + x * scale, rect.top + rect.height / 2 - y * scale];`);
      await browser.click(play[0], play[1]);
      await waitInPage(browser.run, "return panDash.sceneDump().scene === 'level';", 20000);
    });

    test('progress survives a reload', async () => {
      await browser.open(server.url);
      await waitInPage(browser.run, started);
      await browser.run(`
        const file = '/libsdl/PanDash studio/Pan Dash/prefs.json';
        const prefs = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
        prefs.Level = 23;
        FS.writeFile(file, JSON.stringify(prefs));
        window.saved = false;
        FS.syncfs(false, () => { window.saved = true; });`);
      await waitInPage(browser.run, 'return window.saved === true;', 10000);
      await browser.reload();
      await waitInPage(browser.run, started);
      assert.equal(await browser.run(session), 23);
    });

    test('a second start works with the server stopped, where the engine runs a service worker',
      async (t) => {
        await browser.open(server.url);
        await waitInPage(browser.run, started);
        if (!await browser.run("return 'serviceWorker' in navigator;")) {
          t.skip(`${engine.name} offers no service worker to an automated page`);
          return;
        }
        await waitInPage(browser.run, 'return navigator.serviceWorker.controller !== null;', 30000);
        await server.close();
        server = null;
        await browser.reload();
        await waitInPage(browser.run, started);
      });
  });
}
