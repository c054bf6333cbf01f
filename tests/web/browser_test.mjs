// Plays the web build in Debian's chromium the way a phone would: loads the page from a local
// server, waits for the first frame, drags a finger on the canvas and checks through the page's
// state query that the player walked, reloads offline from the service worker, and reports the
// bundle's transfer size, the time to the first frame and the median frame time.
//   node tests/web/browser_test.mjs SITE_DIR OUT_DIR NODE_MODULES_DIR
// (playwright-core is installed by npm into NODE_MODULES_DIR, outside the source tree)
import { createRequire } from 'node:module';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { tutorialShots } from './tutorial_shots.mjs';
import { checkSafety, slowFrameLine } from './safety.mjs';
import { checkUiFit } from './ui_fit.mjs';
import { checkRecording } from './recording.mjs';
import { worldShots } from './world_shots.mjs';
import { printSpeedFigures, runSpeedChecks } from './speed.mjs';

const [siteDir, outDir, modulesDir] = process.argv.slice(2);
if (!siteDir || !outDir || !modulesDir) {
  console.error('usage: node tests/web/browser_test.mjs SITE_DIR OUT_DIR NODE_MODULES_DIR');
  process.exit(2);
}
const { chromium } = createRequire(resolve(modulesDir, 'index.js'))('playwright-core');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEWPORT = { width: 540, height: 960 };
const FRAMES_TIMED = 300;
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

// The site's files as served: the build writes a brotli and a gzip copy beside each.
async function bundleSize() {
  const files = {};
  const size = async (name) => (await readFile(join(siteDir, name)).catch(() => Buffer.alloc(0))).length;
  for (const name of await readdir(siteDir)) {
    if (/\.(br|gz)$|^_headers$/.test(name)) continue;
    files[name] = { bytes: await size(name), gzip: await size(name + '.gz'), brotli: await size(name + '.br') };
  }
  const total = (kind) => Object.values(files).reduce((sum, f) => sum + f[kind], 0);
  return { files, totalGzip: total('gzip'), totalBrotli: total('brotli') };
}

// Every PNG icon the manifest and the page name is a PNG of its stated size, and the service
// worker caches it for offline starts.
async function checkIcons() {
  const manifest = JSON.parse(await readFile(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  const page = await readFile(join(siteDir, 'index.html'), 'utf8');
  const worker = await readFile(join(siteDir, 'sw.js'), 'utf8');
  const icons = manifest.icons.filter((icon) => icon.type === 'image/png');
  for (const link of page.matchAll(/<link rel="(?:icon|apple-touch-icon)" href="([^"]+\.png)"[^>]*sizes="([^"]+)"/g)) {
    icons.push({ src: link[1], sizes: link[2] });
  }
  check(icons.some((icon) => icon.sizes === '512x512') && /apple-touch-icon" href="[^"]+\.png"/.test(page),
    'the manifest has a 512 px PNG icon and the page a PNG touch icon');
  const seen = new Set();
  for (const icon of icons) {
    if (seen.has(icon.src)) continue;
    seen.add(icon.src);
    let size = 'missing';
    try {
      const png = await readFile(join(siteDir, icon.src));
      const signature = png.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
      size = signature ? `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}` : 'not a PNG';
    } catch { /* reported below */ }
    check(size === icon.sizes && worker.includes(`'${icon.src}'`),
      `icon ${icon.src} is ${size} (stated ${icon.sizes}) and cached offline`);
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.market && window.market.firstFrameMs !== null, null,
    { timeout: 60000 });
  return page.evaluate(() => window.market.firstFrameMs);
}

// The moments the page and the game mark while starting, in milliseconds since navigation. The
// game's files are asked for by build (market.wasm?v=...).
const startMarks = (page) => page.evaluate(() => Object.fromEntries([
  ...performance.getEntriesByType('resource').filter((e) => /market\.(js|wasm)(\?|$)/.test(e.name))
    .map((e) => [e.name.replace(/.*\//, '').replace(/\?.*/, '') + ' loaded', e.responseEnd]),
  ...performance.getEntriesByType('mark').filter((e) => e.name.startsWith('market:'))
    .map((e) => [e.name.slice(7), e.startTime]),
]));

const state = (page) => page.evaluate(() => window.market.state());

// A finger pressed low on the screen and pushed up: the stick asks the player to walk away from
// the camera (+z) for a while.
async function drag(page, cdp) {
  const from = { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.7 };
  const to = { x: from.x, y: from.y - 180 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
  const steps = 20;
  for (let i = 1; i <= steps; ++i) {
    const point = { x: from.x, y: from.y + (to.y - from.y) * i / steps, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(1200);
  const held = await state(page);
  // The player walking, with the stick under the finger.
  await page.screenshot({ path: join(outDir, 'browser-drag.png') });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return held;
}

async function frameTimes(page) {
  return page.evaluate((count) => new Promise((done) => {
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      if (stamps.length > count) done(stamps.slice(1).map((s, i) => s - stamps[i]));
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }), FRAMES_TIMED);
}

await mkdir(outDir, { recursive: true });
await checkIcons();
const { server, url } = await startServer(siteDir);
const launchBrowser = () => chromium.launch({
  executablePath: CHROMIUM,
  headless: true,
  // No GPU on test machines: WebGL2 runs on SwiftShader through ANGLE.
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader-webgl',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const browser = await launchBrowser();
const report = {};
try {
  const context = await browser.newContext({ viewport: VIEWPORT, hasTouch: true, isMobile: true,
    deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error' && !slowFrameLine(message.text())) errors.push(message.text()); });

  await page.goto(url);
  report.firstFrameMs = await waitForFirstFrame(page);
  check(report.firstFrameMs > 0, `first frame after ${report.firstFrameMs.toFixed(0)} ms`);
  report.startMarks = await startMarks(page);

  const firstLog = (await state(page)).dataFiles['log.txt'] || 0;
  // The tutorial opens with a camera shot that holds the stick and ends on the first arrow; a
  // player drags once the stick is back.
  await page.waitForFunction(() => {
    const now = window.market.state();
    return now.stickFree && now.tutorial && now.tutorial.arrows.length > 0;
  }, null, { timeout: 30000 });
  const before = await state(page);
  check(before.ready && Array.isArray(before.screen), 'the page answers the state query');
  check(Array.isArray(before.player), 'the scene has a player');
  const cdp = await context.newCDPSession(page);
  const held = await drag(page, cdp);
  check(held.touches === 1, `one finger seen while dragging (touch count ${held.touches})`);
  const after = await state(page);
  if (Array.isArray(before.player) && Array.isArray(after.player)) {
    const moved = Math.hypot(after.player[0] - before.player[0], after.player[2] - before.player[2]);
    check(moved > 0.5, `the player walked ${moved.toFixed(2)} units under the finger`);
    check(after.player[2] > before.player[2], 'pushing up walked the player away from the camera');
  }
  await page.waitForTimeout(300);
  const released = await state(page);
  check(released.touches === 0, 'no finger left after the release');
  await checkRecording(page, check);
  await page.screenshot({ path: join(outDir, 'browser.png') });

  const times = await frameTimes(page);
  report.medianFrameMs = median(times);
  report.medianWorkMs = (await state(page)).workMedianMs;
  check(times.length === FRAMES_TIMED, `${FRAMES_TIMED} frames timed`);

  // The pictures people look at: a tall phone and a wide desktop window.
  for (const size of [{ width: 1080, height: 1920 }, { width: 1920, height: 1080 }]) {
    await page.setViewportSize(size);
    await page.waitForTimeout(600);
    const shown = await state(page);
    check(shown.screen[0] === size.width && shown.screen[1] === size.height,
      `the game fills a ${size.width}x${size.height} page`);
    await page.screenshot({ path: join(outDir, `browser-${size.width}x${size.height}.png`) });
  }

  // The service worker has cached the game by now; it must start again with the network gone,
  // and with the data folder the first visit stored (its log goes on where it ended).
  // The folder is stored every 5 s of play.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => window.market.state().time > 6, null, { timeout: 30000 });
  await context.setOffline(true);
  await page.reload();
  const offlineFirstFrame = await waitForFirstFrame(page);
  report.offlineFirstFrameMs = offlineFirstFrame;
  check(offlineFirstFrame > 0, `the game starts again offline (first frame after ${offlineFirstFrame.toFixed(0)} ms)`);
  // The module's deferred part too: kept by the worker, it is joined before the game runs.
  const offlineDeferred = await page.evaluate(() => [window.market.deferredMs, window.market.lateCalls.length]);
  check(offlineDeferred[0] !== null && offlineDeferred[0] <= offlineFirstFrame && offlineDeferred[1] === 0,
    `offline, the module's deferred part comes from the worker's copy before the first frame ` +
    `(in at ${offlineDeferred[0] === null ? 'never' : offlineDeferred[0].toFixed(0) + ' ms'}, ` +
    `${offlineDeferred[1]} calls before it)`);
  const reloadedLog = (await state(page)).dataFiles['log.txt'] || 0;
  check(firstLog > 0 && reloadedLog > 1.5 * firstLog,
    `the data folder outlives the reload (log ${firstLog} bytes at the first start, ` +
    `${reloadedLog} at the second)`);
  await context.setOffline(false);
  await checkUiFit({ browser, url, outDir, check });
  // The speed checks get a browser of their own: in the one the checks above ran in, even the
  // bare page drew at 33 ms a frame where a fresh browser draws at 16.7. This page's game, which
  // headless would draw on meanwhile, is frozen.
  const life = await context.newCDPSession(page);
  await life.send('Page.setWebLifecycleState', { state: 'frozen' });
  const speedBrowser = await launchBrowser();
  try {
    report.speed = await runSpeedChecks({ browser: speedBrowser, siteDir, outDir, check });
  } finally {
    await speedBrowser.close();
    await life.send('Page.setWebLifecycleState', { state: 'active' });
  }
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await checkSafety({ browser, url, siteDir, outDir, check });
  await tutorialShots({ browser, url, outDir, check });
  await worldShots({ browser, url, outDir, check });
} catch (error) {
  check(false, `browser run: ${error.message}`);
} finally {
  await browser.close();
  server.close();
}

report.bundle = await bundleSize();
await writeFile(join(outDir, 'figures.json'), JSON.stringify(report, null, 2));
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
console.log('\nFigures (targets: bundle at most 300 KiB brotli, first frame at most 150 ms, 60 fps)');
for (const [name, f] of Object.entries(report.bundle.files)) {
  console.log(`  ${name}: ${kb(f.bytes)}, ${kb(f.gzip)} gzip, ${kb(f.brotli)} brotli`);
}
console.log(`  whole bundle: ${kb(report.bundle.totalGzip)} gzip, ${kb(report.bundle.totalBrotli)} brotli`);
if (report.firstFrameMs !== undefined) console.log(`  time to first frame: ${report.firstFrameMs.toFixed(0)} ms`);
if (report.startMarks) {
  const marks = Object.entries(report.startMarks).sort((a, b) => a[1] - b[1]);
  console.log('  start: ' + marks.map(([name, ms]) => `${name} ${ms.toFixed(0)}`).join(', '));
}
if (report.medianFrameMs !== undefined) {
  console.log(`  median frame interval over ${FRAMES_TIMED} frames: ${report.medianFrameMs.toFixed(2)} ms ` +
    `(${(1000 / report.medianFrameMs).toFixed(1)} fps), work per frame ${Number(report.medianWorkMs).toFixed(2)} ms`);
}
printSpeedFigures(report.speed);
console.log(`  screenshots: ${join(outDir, 'browser*.png')}`);
process.exit(failures.length ? 1 : 0);
