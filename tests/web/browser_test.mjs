// Plays the browser build in Debian's Chromium as a phone player would: the touch screen is
// driven through the DevTools protocol, the game's state is read from the hook the page
// exports (window.shieldclimbState), never from pixels.
//
//   node tests/web/browser_test.mjs --site build-web/site [--shots DIR]
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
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

// Null while the page is loading (again).
async function state(page) {
  return within(page.evaluate(() => window.shieldclimbState && window.shieldclimbState()), 10, 'the state hook')
      .catch(() => null);
}

// A promise that the page may never settle (a service worker that never comes), held to a limit.
function within(promise, seconds, what) {
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${seconds} s waiting for ${what}`)), seconds * 1000);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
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

  // A second finger taps (sx, sy) while this one rests on (fx, fy); then this one lifts.
  async tapWithSecondFinger(fx, fy, sx, sy) {
    const first = {...(await this.canvasPoint(fx, fy)), id: 1};
    const second = {...(await this.canvasPoint(sx, sy)), id: 2};
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [first]});
    await sleep(150);
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [first, second]});
    await sleep(120);
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [first]});
    await sleep(150);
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

// The saved data folder as the page keeps it: the IndexedDB database "/save", one record a
// file ({timestamp, mode, contents}). Read and written through a page of the game's origin
// that does not run the game, while no tab of the game is open.
async function savedFolder(context, url, body) {
  const helper = await context.newPage();
  await helper.goto(url + 'manifest.webmanifest');
  const call = (op, file, base64) => helper.evaluate(async ([op, file, base64]) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('/save');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const store = db.transaction('FILE_DATA', op === 'read' ? 'readonly' : 'readwrite').objectStore('FILE_DATA');
    const ask = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const key = '/save/' + file;
    const record = await ask(store.get(key));
    let result = null;
    if (op === 'read' && record) {
      let text = '';
      for (let i = 0; i < record.contents.length; i += 8192) {
        text += String.fromCharCode(...record.contents.subarray(i, i + 8192));
      }
      result = btoa(text);
    } else if (op === 'write') {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      await ask(store.put({timestamp: new Date(), mode: record ? record.mode : 33188, contents: bytes}, key));
    } else if (op === 'delete') {
      await ask(store.delete(key));
    }
    db.close();
    return result;
  }, [op, file, base64 || null]);
  try {
    return await body({
      read: async (file) => {
        const b = await call('read', file);
        return b === null ? null : Buffer.from(b, 'base64');
      },
      write: (file, bytes) => call('write', file, Buffer.from(bytes).toString('base64')),
      remove: (file) => call('delete', file),
    });
  } finally {
    await helper.close();
  }
}

// Changes the stored preference database as someone with the browser's storage tools could:
// "forge" raises the tamper-checked coin count in place, "damage" leaves the file with a page of
// junk past its tables (SQLite's quick check fails it, every row still reads). Debian's Python
// does the SQL; the log beside the database is folded into it first.
const EDIT_SAVE = `
import sqlite3, struct, sys
path, how = sys.argv[1], sys.argv[2]
db = sqlite3.connect(path)
if how == 'forge':
    db.execute("UPDATE secure_prefs SET value = CAST(value AS INTEGER) + 1000 WHERE key = 'Coin'")
    db.commit()
db.execute('PRAGMA wal_checkpoint(TRUNCATE)')
db.close()
if how == 'damage':
    data = bytearray(open(path, 'rb').read())
    page = struct.unpack('>H', data[16:18])[0]
    pages = struct.unpack('>I', data[28:32])[0]
    data[28:32] = struct.pack('>I', pages + 1)
    data += b'\x5a' * page
    open(path, 'wb').write(data)
`;
async function editSave(context, url, how) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'shieldclimb-save-'));
  try {
    await savedFolder(context, url, async (folder) => {
      const db = path.join(dir, 'prefs.sqlite3');
      const main = await folder.read('prefs.sqlite3');
      assert.ok(main, 'no stored preference database');
      fs.writeFileSync(db, main);
      const wal = await folder.read('prefs.sqlite3-wal');
      if (wal) fs.writeFileSync(db + '-wal', wal);
      execFileSync('/usr/bin/python3', ['-c', EDIT_SAVE, db, how]);
      await folder.write('prefs.sqlite3', fs.readFileSync(db));
      await folder.remove('prefs.sqlite3-wal');
      await folder.remove('prefs.sqlite3-shm');
    });
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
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
  const scales = new Set();
  for (let look = 0; Date.now() < end; ++look) {
    s = await state(page);
    if (s.panel !== PANEL.IN_GAME) break;
    scales.add(s.drawingScale);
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
  // The drawing scale changes between runs only (a change is a hitch of its own).
  assert.ok(scales.size <= 1, `the drawing scale changed during the run: ${[...scales].join(', ')}`);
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

    await check('a second finger on the screen is ignored: its tap on the start button starts nothing', async () => {
      const at = await page.evaluate(() => window.shieldclimbControl('StartButton'));
      assert.ok(at && at.found, 'no start button');
      // The first finger rests on the empty ground above the button.
      await finger.tapWithSecondFinger(0.5, 0.66, at.x, at.y);
      await sleep(1500);
      const s = await state(page);
      assert.equal(s.panel, PANEL.MAIN_LOBBY, `the second finger's tap went through (panel ${s.panel})`);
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

    // Tasks over 50 ms after the first lobby frame, every load; those right after a change of
    // the drawing scale (the browser making the canvas's buffer again) apart.
    const longTasks = [];
    const scaleHitches = [];
    let scaleChanges = 0;
    const noteLongTasks = async () => {
      const t = await page.evaluate(() => ({lobby: window.shieldclimbTimes.lobby, tasks: window.shieldclimbLongTasks,
                                            changes: window.shieldclimbDrawingScaleChanges}));
      scaleChanges += t.changes.length;
      for (const task of t.tasks.filter((x) => x.start > t.lobby)) {
        const atChange = t.changes.some((c) => task.start + task.duration >= c.at && task.start < c.at + 300);
        (atChange ? scaleHitches : longTasks).push(task);
      }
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

    // Closes the game's tab, changes its stored save, and starts the game again.
    const restartWithEditedSave = async (how) => {
      await noteLongTasks();
      await page.close();
      await editSave(context, url, how);
      const again = await openGame(context, url);
      lastGame = again;
      ({page, finger} = again);
      games.push(again);
      return again;
    };

    await check('a damaged save is salvaged on the next start, with the game\'s notice, and nothing earned is lost', async () => {
      const before = await state(page);
      const again = await restartWithEditedSave('damage');
      const s = await waitFor(page, 'the lobby after the damage', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
      assert.ok(again.consoleLines.some((l) => /failed its integrity check/.test(l)), 'no word of the damage');
      assert.ok(again.consoleLines.some((l) => /salvaged \d+ of its entries/.test(l)), 'no word of the salvage');
      assert.equal(s.stage, before.stage);
      assert.equal(s.coins, before.coins);
    });

    await check('a forged coin count fails the tamper check on the next start, with the game\'s notice; the stage stays', async () => {
      const before = await state(page);
      assert.ok(before.coins > 0, 'nothing to forge');
      const again = await restartWithEditedSave('forge');
      const s = await waitFor(page, 'the lobby after the forgery', (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY, 60);
      assert.ok(again.consoleLines.some((l) => /'Coin'.*failed its tamper check/.test(l)), 'no word of the tamper check');
      assert.equal(s.coins, 0, 'the forged count was taken');
      assert.equal(s.stage, before.stage);
    });

    await check('no page error and no long task over the limit after the first lobby frame', async () => {
      for (const g of games) assert.deepEqual(g.problems, []);
      await noteLongTasks();
      const longest = longTasks.reduce((m, x) => Math.max(m, x.duration), 0);
      const list = (tasks) => tasks.map((x) => `${Math.round(x.duration)} ms at ${Math.round(x.start)}`).join(', ') || 'none';
      log(`longest task after the first lobby frame: ${Math.round(longest)} ms (over 50 ms, every load: ${list(longTasks)}); ` +
          `${scaleChanges} changes of the drawing scale, tasks over 50 ms at them: ${list(scaleHitches)}`);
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

    // One try of the new-build check on a fresh copy of the site; under a heavily loaded machine
    // the page has once not started at all after the take-over's reload (state null for 60 s),
    // so a failed try is printed with the page's console and made once more.
    const newBuildTry = async () => {
      // A copy of the site on an origin of its own, each file marked with the build it is from.
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'shieldclimb-site-'));
      fs.cpSync(SITE, dir, {recursive: true});
      const markBuild = (build) => {
        fs.appendFileSync(path.join(dir, 'page.js'), `\nwindow.shieldclimbPageBuild = '${build}';\n`);
        fs.appendFileSync(path.join(dir, 'game.js'), `\nwindow.shieldclimbCodeBuild = '${build}';\n`);
        const sw = path.join(dir, 'sw.js');
        const text = fs.readFileSync(sw, 'utf8');
        assert.match(text, /const CACHE = 'shieldclimb-[^']*'/);
        fs.writeFileSync(sw, text.replace(/const CACHE = 'shieldclimb-[^']*'/, `const CACHE = 'shieldclimb-build-${build}'`));
      };
      const builds = (p) => p.evaluate(() => ({page: window.shieldclimbPageBuild, code: window.shieldclimbCodeBuild}));
      markBuild('A');
      const site = await startServer({dir});
      const other = await browser.newContext({viewport: VIEWPORT, deviceScaleFactor: 2,
                                              hasTouch: true, isMobile: true, locale: 'en-US'});
      try {
        const siteUrl = `http://127.0.0.1:${site.address().port}/`;
        const g = await openGame(other, siteUrl);
        lastGame = g;
        const inLobby = (x) => x.scene === 'Master' && x.panel === PANEL.MAIN_LOBBY;
        await waitFor(g.page, 'the lobby of build A', inLobby, 60);
        await within(g.page.evaluate(() => navigator.serviceWorker.ready), 30, 'the service worker of build A');
        // From the second start on, the worker serves the page.
        await g.page.reload();
        await waitFor(g.page, 'the lobby of build A again', inLobby, 60);
        assert.equal(await g.page.evaluate(() => !!navigator.serviceWorker.controller), true);

        markBuild('B');
        await within(g.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update();
          for (let i = 0; i < 300 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 100));
          if (!registration.waiting) throw new Error('build B did not install');
        }), 60, 'build B to install');
        // The open tab: still build A in everything it has and fetches, and still playing.
        assert.deepEqual(await builds(g.page), {page: 'A', code: 'A'});
        const fetched = await g.page.evaluate(async () => (await (await fetch('game.js')).text()).trim().split('\n').pop());
        assert.equal(fetched, "window.shieldclimbCodeBuild = 'A';");
        const a = await state(g.page);
        await sleep(500);
        assert.ok((await state(g.page)).frames > a.frames, 'the open tab stopped');

        // The next start (here a reload of the one tab) is build B, every file of it. On a slow
        // machine the new build may still be activating when the reloaded page asks, and the page
        // then starts on the old one (it never waits or reloads twice): the start after that is B.
        await g.page.reload();
        await waitFor(g.page, 'the lobby after the reload', inLobby, 60);
        if ((await builds(g.page)).code !== 'B') {
          log('  the reload started on build A (build B still activating); starting once more');
          await g.page.reload();
          await waitFor(g.page, 'the lobby of build B', inLobby, 60);
        }
        assert.deepEqual(await builds(g.page), {page: 'B', code: 'B'});
        const caches = await g.page.evaluate(() => caches.keys());
        assert.deepEqual(caches, ['shieldclimb-build-B']);
        assert.deepEqual(g.problems, []);
      } catch (e) {
        if (lastGame) log(`  the page's console: ${JSON.stringify(lastGame.consoleLines.slice(-20))}`);
        throw e;
      } finally {
        await other.close();
        site.close();
        fs.rmSync(dir, {recursive: true, force: true});
      }
    };
    await check('a new build waits for the next start: an open tab keeps every file of its own, a reload takes the new one', async () => {
      try {
        await newBuildTry();
      } catch (e) {
        log(`first try of the new-build check failed, trying once more: ${e.message}`);
        await newBuildTry();
      }
    });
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
