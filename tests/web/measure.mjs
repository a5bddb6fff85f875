// Measures the browser build in Debian's Chromium: what a first visit transfers (gzip, as the
// server sends it), when the first frame and the first lobby frame come, the longest task after
// it, and the frame rate in the lobby and in play at a phone's full resolution. Prints figures;
// checks nothing (the browser test does that).
//
//   node tests/web/measure.mjs --site build-web/site [--width 1080 --height 2340] [--shots DIR]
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
const WIDTH = Number(option('--width', '1080'));
const HEIGHT = Number(option('--height', '2340'));
const SHOTS = option('--shots', '');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function state(page) {
  return page.evaluate(() => window.shieldclimbState && window.shieldclimbState());
}

async function until(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await state(page);
    if (s && test(s)) return s;
    await sleep(100);
  }
  throw new Error('timed out');
}

async function frameRate(page, seconds) {
  const a = await state(page);
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await state(page);
  return (b.frames - a.frames) / ((Date.now() - t0) / 1000);
}

async function tap(page, cdp, name) {
  const at = await page.evaluate((n) => window.shieldclimbControl(n), name);
  if (!at || !at.found) return false;
  const box = await page.locator('#canvas').boundingBox();
  const p = {x: box.x + at.x * box.width, y: box.y + at.y * box.height, id: 1};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [p]});
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  return true;
}

async function shot(page, name) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, {recursive: true});
  await page.locator('#canvas').screenshot({path: path.join(SHOTS, name)});
}

const server = await startServer({dir: SITE});
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.SHIELDCLIMB_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--ignore-gpu-blocklist', '--enable-unsafe-swiftshader',
         '--use-angle=swiftshader', '--disable-dev-shm-usage'],
});
try {
  const context = await browser.newContext({viewport: {width: WIDTH, height: HEIGHT},
                                            deviceScaleFactor: 1, hasTouch: true});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
  await page.goto(url);
  await until(page, (s) => s.scene === 'Master' && s.panel === 0, 60);
  const times = await page.evaluate(() => window.shieldclimbTimes);
  times.lobby = times.lobby || 0;
  const transfer = await page.evaluate(() => {
    const entries = [...performance.getEntriesByType('navigation'),
                     ...performance.getEntriesByType('resource')];
    return entries.map((e) => ({name: e.name.replace(location.origin, ''), bytes: e.transferSize,
                                body: e.decodedBodySize}));
  });
  await sleep(1500);
  await shot(page, 'web_lobby.png');
  const lobbyFps = await frameRate(page, 5);
  const tasks = await page.evaluate(() => window.shieldclimbLongTasks);
  await tap(page, cdp, 'OccupyButton');
  await until(page, (s) => s.scene === 'Occupy', 20);
  await sleep(2500);
  await shot(page, 'web_occupy.png');
  await page.reload();
  await until(page, (s) => s.scene === 'Master' && s.panel === 0, 60);
  await sleep(1500);
  await tap(page, cdp, 'StartButton');
  await until(page, (s) => s.panel === 1, 10);
  await sleep(1500);
  for (let i = 0; i < 30 && !(await tap(page, cdp, 'ConfirmButton')); ++i) await sleep(200);
  await sleep(1200);
  await shot(page, 'web_play.png');
  const playFps = await frameRate(page, 5);
  const drawn = await page.evaluate(() => ({buffer: `${canvas.width}x${canvas.height}`,
                                            changes: window.shieldclimbDrawingScaleChanges || []}));
  const after = tasks.filter((x) => x.start > times.lobby);
  const longest = after.reduce((m, x) => Math.max(m, x.duration), 0);
  const longestBefore = tasks.filter((x) => x.start <= times.lobby)
      .reduce((m, x) => Math.max(m, x.duration), 0);
  const total = transfer.reduce((n, e) => n + e.bytes, 0);
  console.log(`viewport ${WIDTH}x${HEIGHT}`);
  for (const e of transfer) console.log(`  ${e.name}: ${e.bytes} bytes sent (${e.body} unpacked)`);
  console.log(`first visit transfer: ${(total / 1048576).toFixed(2)} MiB`);
  console.log(`code ready ${Math.round(times.ready)} ms, first frame ${Math.round(times.firstFrame)} ms, ` +
              `first lobby frame ${Math.round(times.lobby)} ms`);
  console.log(`longest task after the first lobby frame: ${Math.round(longest)} ms ` +
              `(${after.length} over 50 ms); before it: ${Math.round(longestBefore)} ms`);
  const at = (x) => `${Math.round(x.duration)} ms at ${Math.round(x.start)}`;
  console.log(`tasks over 50 ms before the first frame: ${tasks.filter((x) => x.start < times.firstFrame).map(at).join(', ') || 'none'}`);
  console.log(`tasks over 50 ms from the first frame to the first lobby frame: ${tasks.filter((x) => x.start >= times.firstFrame && x.start <= times.lobby).map(at).join(', ') || 'none'}`);
  console.log(`frame rate: lobby ${lobbyFps.toFixed(1)}, play ${playFps.toFixed(1)}; drawing buffer in play ${drawn.buffer}, ` +
              `scale changes since the reload: ${drawn.changes.map((c) => `${c.scale} at ${Math.round(c.at)} ms`).join(', ') || 'none'}`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
