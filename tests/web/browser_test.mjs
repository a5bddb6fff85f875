// Plays the browser build in Debian's Chromium as a phone player would: the touch screen is
// driven through the DevTools protocol, the game's state is read from the hook the page
// exports (window.shieldclimbState), never from pixels.
//
//   node tests/web/browser_test.mjs --site build-web/site [--shots DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';

import {startServer} from '../../tools/web/serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const SITE = option('--site', 'build-web/site');
const SHOTS = option('--shots', '');
const CHROMIUM = process.env.SHIELDCLIMB_CHROMIUM || '/usr/bin/chromium';
const LONG_TASK_LIMIT_MS = Number(process.env.SHIELDCLIMB_LONG_TASK_LIMIT_MS || 100);
// A phone's portrait screen in CSS pixels (9:19.5).
const VIEWPORT = {width: 360, height: 780};
const PANEL = {MAIN_LOBBY: 0, IN_GAME: 1, REVIVE: 2, CLEAR: 3, GAMEOVER: 4};

const results = [];
function log(text) {
  console.log(`[web-test] ${text}`);
}

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({name, ok: true});
    log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({name, ok: false});
    log(`FAIL ${name}: ${e.stack || e}`);
    throw e;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function state(page) {
  return page.evaluate(() => window.shieldclimbState && window.shieldclimbState());
}

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// One finger on the touch screen, through the protocol the way a phone's touches arrive.
class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async canvasPoint(fx, fy) {
    const box = await this.page.locator('#canvas').boundingBox();
    return {x: box.x + fx * box.width, y: box.y + fy * box.height};
  }

  async down(fx, fy) {
    const p = await this.canvasPoint(fx, fy);
    await this.cdp.send('Input.dispatchTouchEvent',
                        {type: 'touchStart', touchPoints: [{x: p.x, y: p.y, id: 1}]});
  }

  async up() {
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  async tap(fx, fy) {
    await this.down(fx, fy);
    await sleep(80);
    await this.up();
  }

  async tapControl(name, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    let at = null;
    while (Date.now() < end) {
      at = await this.page.evaluate((n) => window.shieldclimbControl(n), name);
      if (at && at.found) break;
      await sleep(100);
    }
    if (!at || !at.found) throw new Error(`no control "${name}" is shown`);
    // Let its show effect settle so that the tap lands where the control rests.
    await sleep(700);
    const settled = await this.page.evaluate((n) => window.shieldclimbControl(n), name);
    if (!settled || !settled.found) return false;  // it went away on its own
    await this.tap(settled.x, settled.y);
    return true;
  }
}

async function openGame(context, url) {
  const page = await context.newPage();
  const problems = [];
  const consoleLines = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  await page.goto(url);
  return {page, cdp, finger: new Finger(page, cdp), problems, consoleLines};
}

// The start button's face as drawn, for comparing one language's text with another's.
async function startButtonPicture(page) {
  const at = await page.evaluate(() => window.shieldclimbControl('StartButton'));
  assert.ok(at && at.found, 'no start button');
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + at.x * box.width;
  const y = box.y + at.y * box.height;
  return page.screenshot({clip: {x: x - 90, y: y - 20, width: 180, height: 40}});
}

async function shot(page, name) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, {recursive: true});
  await page.locator('#canvas').screenshot({path: path.join(SHOTS, name)});
}

// Holds to climb and lets go to block while something flies at the knight, until the stage is
// cleared or lost.
async function climbStage(game, seconds) {
  const {page, finger} = game;
  const end = Date.now() + seconds * 1000;
  let holding = false;
  let s = await state(page);
  for (let look = 0; Date.now() < end; ++look) {
    s = await state(page);
    if (s.panel !== PANEL.IN_GAME) break;
    // The lesson's card stops the game until its OK is tapped.
    if (look % 10 === 0) {
      const ok = await page.evaluate(() => window.shieldclimbControl('ConfirmButton'));
      if (ok && ok.found) {
        if (holding) await finger.up();
        holding = false;
        await finger.tapControl('ConfirmButton', 2).catch(() => false);
        continue;
      }
    }
    if (look % 200 === 0) log(`  ${JSON.stringify(s)}`);
    const danger = s.advice !== 'climb';
    if (!holding && !danger) {
      await finger.down(0.5, 0.6);
      holding = true;
    } else if (holding && danger) {
      await finger.up();
      holding = false;
    }
    await sleep(10);
  }
  if (holding) await finger.up();
  return s;
}

async function main() {
  const server = await startServer({dir: SITE});
  const url = `http://127.0.0.1:${server.address().port}/`;
  log(`serving ${SITE} at ${url}`);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--ignore-gpu-blocklist', '--enable-unsafe-swiftshader',
           '--use-angle=swiftshader', '--disable-dev-shm-usage', '--autoplay-policy=user-gesture-required'],
  });
  let failed = false;
  let lastGame = null;
  let englishStart = null;
  try {
    const context = await browser.newContext({viewport: VIEWPORT, deviceScaleFactor: 2,
                                              hasTouch: true, isMobile: true, locale: 'en-US'});
    const game = await openGame(context, url);
    lastGame = game;
    let {page, finger} = game;
    const games = [game];

    await check('the lobby comes up, with a manifest that installs it full screen in portrait', async () => {
      const s = await waitFor(page, 'the lobby', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
      const t = await page.evaluate(() => window.shieldclimbTimes);
      log(`code ready ${Math.round(t.ready)} ms, first frame ${Math.round(t.firstFrame)} ms, ` +
          `first lobby frame ${Math.round(t.lobby)} ms after the page load began; stage ${s.stage}, coins ${s.coins}`);
      const manifest = await game.cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, [], 'the web app manifest has errors');
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.display, 'fullscreen');
      assert.equal(parsed.orientation, 'portrait');
      await sleep(1500);
      englishStart = await startButtonPicture(page);
      await shot(page, 'web_lobby.png');
    });

    let coinsBefore = 0;
    await check('a tap starts, the card\'s OK goes on, holding climbs and stage 1 clears', async () => {
      coinsBefore = (await state(page)).coins;
      // A person loses a run now and then: five goes, back through the lobby each time.
      let s = null;
      for (let attempt = 1; attempt <= 5; ++attempt) {
        await finger.tapControl('StartButton');
        await waitFor(page, 'play', (x) => x.panel === PANEL.IN_GAME, 10);
        if (attempt === 1) {
          await finger.tapControl('ConfirmButton', 15);
          await sleep(1500);
          await shot(page, 'web_play.png');
        }
        s = await climbStage(game, 120);
        if (s.panel === PANEL.CLEAR) break;
        log(`run ${attempt} ended on panel ${s.panel}; going back to the lobby`);
        await shot(page, `web_run${attempt}_end.png`);
        if (s.panel === PANEL.REVIVE) await finger.tapControl('NoThanksButton');
        await finger.tapControl('BackToLobbyButton', 15);
        await waitFor(page, 'the lobby', (x) => x.panel === PANEL.MAIN_LOBBY, 15);
      }
      assert.equal(s.panel, PANEL.CLEAR, `the stage ended on panel ${s.panel}, not the clear panel`);
    });

    await check('a second tab opened during play waits and writes nothing', async () => {
      const second = await context.newPage();
      await second.goto(url);
      await second.waitForFunction(() => window.shieldclimbWaitingForTab === true, null, {timeout: 10000});
      const notice = await second.locator('#notice').textContent();
      assert.match(notice, /another tab/);
      assert.equal(await second.evaluate(() => typeof window.Module === 'undefined' || !window.Module.shieldclimbRunning), true);
      await second.close();
    });

    await check('the claim pays and the next stage is stored', async () => {
      await finger.tapControl('ClaimButton');
      const s = await waitFor(page, 'the lobby of stage 2', (x) => x.panel === PANEL.MAIN_LOBBY && x.stage === 2, 20);
      assert.ok(s.coins > coinsBefore, `coins ${s.coins} after the claim, ${coinsBefore} before`);
    });

    const longTasks = [];
    const noteLongTasks = async () => {
      const t = await page.evaluate(() => ({lobby: window.shieldclimbTimes.lobby, tasks: window.shieldclimbLongTasks}));
      longTasks.push(...t.tasks.filter((x) => x.start > t.lobby));
    };
    await check('a tab killed right after the stage is stored keeps it', async () => {
      // The lobby of stage 2 came up a moment ago: the stage was stored just before it.
      await noteLongTasks();
      const before = await state(page);
      // The renderer dies as a killed tab's does: no pagehide, no last sync.
      const crashed = page.waitForEvent('crash', {timeout: 10000});
      game.cdp.send('Page.crash').catch(() => {});
      await crashed;
      await game.page.close().catch(() => {});
      const again = await openGame(context, url);
      lastGame = again;
      ({page, finger} = again);
      games.push(again);
      const s = await waitFor(page, 'the lobby after the crash', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
      assert.equal(s.stage, before.stage);
      assert.equal(s.coins, before.coins);
    });

    await check('a hidden tab stands still and goes on when shown again', async () => {
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', {value: h, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await sleep(300);
      const a = await state(page);
      await sleep(1000);
      const b = await state(page);
      assert.ok(b.time - a.time < 0.05, `the game ran ${(b.time - a.time).toFixed(2)} s while hidden`);
      await setHidden(false);
      await sleep(1000);
      const c = await state(page);
      assert.ok(c.time - b.time > 0.3, 'the game did not go on when shown again');
    });

    await check('a reload without a network starts from the offline copy and keeps the coins and the stage', async () => {
      await noteLongTasks();
      // The service worker has the whole site once it is active.
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        if (!names.some((n) => n.startsWith('shieldclimb-'))) throw new Error('no cache');
      });
      const before = await state(page);
      await context.setOffline(true);
      await page.reload();
      const s = await waitFor(page, 'the lobby after the reload', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
      assert.equal(s.stage, before.stage);
      assert.equal(s.coins, before.coins);
      await context.setOffline(false);
    });

    await check('no page error and no long task over the limit after the first lobby frame', async () => {
      for (const g of games) assert.deepEqual(g.problems, []);
      await noteLongTasks();
      const longest = longTasks.reduce((m, x) => Math.max(m, x.duration), 0);
      log(`longest task after the first lobby frame: ${Math.round(longest)} ms (${longTasks.length} over 50 ms, every load)`);
      assert.ok(longest <= LONG_TASK_LIMIT_MS, `a task took ${Math.round(longest)} ms`);
    });
    await context.close();

    for (const [locale, language] of [['ja-JP', 'Japanese'], ['ru-RU', 'Russian']]) {
      await check(`the lobby is drawn in ${language} for a ${locale} browser`, async () => {
        const other = await browser.newContext({viewport: VIEWPORT, deviceScaleFactor: 2,
                                                hasTouch: true, isMobile: true, locale});
        const g = await openGame(other, url);
        lastGame = g;
        await waitFor(g.page, 'the lobby', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
        await sleep(1500);
        const picture = await startButtonPicture(g.page);
        assert.notDeepEqual(picture, englishStart, `the start button reads as in English`);
        await shot(g.page, `web_lobby_${locale.slice(0, 2)}.png`);
        assert.deepEqual(g.problems, []);
        await other.close();
      });
    }
  } catch (e) {
    failed = true;
    if (lastGame) {
      log('the page\'s last console lines:');
      for (const line of lastGame.consoleLines.slice(-40)) log(`  ${line}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  const bad = results.filter((r) => !r.ok).length;
  log(`${results.length - bad} passed, ${bad} failed`);
  process.exit(failed || bad ? 1 : 0);
}

main();
