// How fast the web build loads and draws, as the browser test measures it:
// - a first visit on a slow phone network (150 ms round trip, 1.6 Mbit/s down, CPU slowed 4x):
//   the time to the first frame and the bytes the server sent, each file at most once, and the
//   module's deferred part: its bytes, when it was in, and the calls into it that came before it;
// - the deferred part held back (a call into it loads it at once and the game answers) and lost
//   (the player is told, and a call into it stops the game with the reason);
// - the frame interval of a busy market (everything bought) at 540x960 and 1080x1920, beside a
//   bare WebGL2 page that only clears its canvas, in the same browser (each measured with the
//   other frozen, the game once its 3D scale holds after the resize), with the game's draw calls,
//   triangles, bytes sent to the GPU and 3D scale, and the draw calls and triangles of a new
//   market;
// - a new build put on the server under a running page: each reload runs one build's script
//   with the same build's module.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFile, cp, readFile, rm } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SLOW_PHONE = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const SLOW_CPU = 4;
const FRAMES = 120;
const SIZES = [{ width: 540, height: 960 }, { width: 1080, height: 1920 }];
const PREFS_ITEM = 'roadside-market.prefs';
// What a long game stores: every stand bought, the lot and the till upgraded, the tutorial done.
const FINISHED_GAME = {
  'Parking Lot': 1, 'Burger Register': 1, 'Hot Dog Register': 1, 'Pizza Register': 1,
  'Ice Cream Register': 1, 'Cash Register': 1, 'Cash Register Cashier Count Lvl': 2,
  'Parking Place Count Lvl': 3, 'Advertising Lvl': 3, Tutorial: -1, Money: 5000,
};
const BARE_PAGE = `<!doctype html><html><body style="margin:0;overflow:hidden">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c'); const gl = c.getContext('webgl2', { antialias: false });
(function frame(t) {
  c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
  gl.viewport(0, 0, c.width, c.height); gl.clearColor(0.4, 0.7, 0.95, 1);
  gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame);
})();
</script></body></html>`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const frameInterval = (page) => page.evaluate((count) => new Promise((done) => {
  const stamps = [];
  const step = (t) => {
    stamps.push(t);
    if (stamps.length > count) done(stamps.slice(1).map((s, i) => s - stamps[i]));
    else requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}), FRAMES).then(median);

const firstFrame = (page) => page.waitForFunction(
  () => window.market && window.market.firstFrameMs !== null, null, { timeout: 90000 })
  .then(() => page.evaluate(() => window.market.firstFrameMs));

// Asks the page until the asynchronous question answers true (waitForFunction takes a promise
// for a true answer).
async function until(page, question, arg, what) {
  for (const end = Date.now() + 120000; Date.now() < end; await page.waitForTimeout(200))
    if (await page.evaluate(question, arg)) return;
  throw new Error(`timed out waiting for ${what}`);
}

// Waits until a service worker is active with nothing left to install.
const workerSettled = (page) => until(page, async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return Boolean(registration && registration.active && !registration.installing && !registration.waiting);
}, null, 'the service worker');

// Each request of a page as the browser saw it: the file, its priority, the bytes on the wire
// and when it was asked for, began to arrive and ended, in ms since the page's own request.
function recordWire(cdp) {
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, {
    file: e.request.url.replace(/^[a-z]+:\/\/[^/]+\//, '').replace(/\?.*/, '') || '/',
    priority: e.request.initialPriority, asked: e.timestamp,
  }));
  cdp.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    const timing = e.response.timing;
    if (r && timing) r.first = timing.requestTime + timing.receiveHeadersEnd / 1000;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) Object.assign(r, { end: e.timestamp, bytes: e.encodedDataLength });
  });
  return () => {
    const all = [...requests.values()];
    const zero = Math.min(...all.map((r) => r.asked));
    const ms = (t) => (t === undefined ? null : Math.round((t - zero) * 1000));
    return all.sort((a, b) => a.asked - b.asked).map((r) => ({ file: r.file, priority: r.priority,
      bytes: r.bytes ?? null, askedMs: ms(r.asked), firstByteMs: ms(r.first), endMs: ms(r.end) }));
  };
}

export async function slowFirstVisit(browser, siteDir) {
  const { server, url, sent } = await startServer(siteDir);
  const context = await browser.newContext({ viewport: SIZES[0], isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...SLOW_PHONE });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_CPU });
    const wire = recordWire(cdp);
    await page.goto(url);
    const firstFrameMs = await firstFrame(page);
    const beforeFirstFrame = wire().filter((r) => r.askedMs <= firstFrameMs);
    const marks = await page.evaluate(() => performance.getEntriesByType('mark')
      .filter((e) => e.name.startsWith('market:')).map((e) => [e.name.slice(7), Math.round(e.startTime)]));
    const deferredMs = await (await page.waitForFunction(() => window.market.deferredMs, null,
      { timeout: 90000 })).jsonValue();
    await workerSettled(page);
    const deferred = {
      ...wire().find((r) => r.file === 'market.deferred.wasm'),
      inMs: deferredMs,
      lateCalls: await page.evaluate(() => window.market.lateCalls),
    };
    const counts = {};
    for (const response of sent.filter((r) => r.status === 200)) {
      const path = response.path.replace(/\?.*/, '');
      counts[path] = (counts[path] || 0) + 1;
    }
    return {
      firstFrameMs,
      wire: beforeFirstFrame,
      marks,
      deferred,
      bytes: sent.reduce((sum, r) => sum + r.bytes, 0),
      requests: sent.length,
      twice: Object.keys(counts).filter((path) => counts[path] > 1),
    };
  } finally {
    await context.close();
    server.close();
  }
}

// After a change of size the game tries its 3D scale for a second or more a step; the frames are
// measured once it has held one scale for SCALE_HELD_MS (at most SCALE_WAIT_MS after the change).
// Answers how long that took, or null when the scale was still moving.
const SCALE_HELD_MS = 3000;
const SCALE_WAIT_MS = 20000;
async function sceneScaleSettled(page) {
  const start = Date.now();
  let scale = null, since = start;
  while (Date.now() - start < SCALE_WAIT_MS) {
    const now = await page.evaluate(() => window.market.state().sceneScale);
    if (now !== scale) [scale, since] = [now, Date.now()];
    if (Date.now() - since >= SCALE_HELD_MS) return since - start;
    await page.waitForTimeout(250);
  }
  return null;
}

async function frameIntervals(browser, siteDir) {
  const { server, url } = await startServer(siteDir);
  const context = await browser.newContext({ viewport: SIZES[0], isMobile: true, hasTouch: true });
  try {
    await context.addInitScript(([item, values]) => {
      if (location.protocol.startsWith('http') && !localStorage.getItem(item))
        localStorage.setItem(item, JSON.stringify(values));
    }, [PREFS_ITEM, FINISHED_GAME]);
    const game = await context.newPage();
    await game.goto(url);
    await firstFrame(game);
    // Cars and buyers arrive over the first seconds.
    await game.waitForFunction(() => window.market.state().time > 12, null, { timeout: 90000 });
    const bare = await context.newPage();
    await bare.setContent(BARE_PAGE);
    // Headless, a page in the background draws on: each page is measured with the other frozen,
    // so neither pays for the other's frames.
    const [gameLife, bareLife] = await Promise.all([game, bare].map((page) => context.newCDPSession(page)));
    const freeze = (life, frozen) => life.send('Page.setWebLifecycleState', { state: frozen ? 'frozen' : 'active' });
    const figures = [];
    for (const size of SIZES) {
      await freeze(bareLife, true);
      await game.bringToFront();
      await game.setViewportSize(size);
      const settledMs = await sceneScaleSettled(game);
      const gameMs = await frameInterval(game);
      const { drawCalls, triangles, uploadedBytes, sceneScale } =
        await game.evaluate(() => window.market.state());
      await freeze(gameLife, true);
      await freeze(bareLife, false);
      await bare.bringToFront();
      await bare.setViewportSize(size);
      await bare.waitForTimeout(300);
      const bareMs = await frameInterval(bare);
      await freeze(gameLife, false);
      figures.push({ ...size, gameMs, bareMs, ratio: gameMs / bareMs, drawCalls, triangles,
        uploadedBytes, sceneScale, settledMs });
    }
    return figures;
  } finally {
    await context.close();
    server.close();
  }
}

// Draw calls and triangles of one frame of a market as a first visit finds it (nothing bought
// yet).
async function newMarketFrame(browser, siteDir) {
  const { server, url } = await startServer(siteDir);
  const context = await browser.newContext({ viewport: SIZES[0], isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await firstFrame(page);
    await page.waitForTimeout(2000);
    const { drawCalls, triangles } = await page.evaluate(() => window.market.state());
    return { drawCalls, triangles };
  } finally {
    await context.close();
    server.close();
  }
}

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

// A build the server has never had: the same game with a different script and module, stamped
// and compressed as the build does it.
async function makeNextBuild(siteDir) {
  await appendFile(join(siteDir, 'market.js'), '\n// the next build\n');
  // A custom section (id 0) named "next" at the end of the module changes its bytes, not its code.
  const name = Buffer.from('next');
  await appendFile(join(siteDir, 'market.wasm'), Buffer.from([0, name.length + 1, name.length, ...name]));
  execFileSync('cmake', [`-DSOURCE=${join(REPO, 'web')}`, `-DSITE=${siteDir}`, '-P',
    join(REPO, 'cmake/web_site.cmake')]);
  execFileSync(process.execPath, [join(REPO, 'web/precompress.mjs'), siteDir]);
}

async function buildFiles(siteDir) {
  return { js: sha(await readFile(join(siteDir, 'market.js'))),
    wasm: sha(await readFile(join(siteDir, 'market.wasm'))) };
}

// Reloads the page and says which build's script and module it ran ('first', 'next' or 'mixed').
async function reloadAndName(page, cdp, builds) {
  const bodies = {};
  const seen = (event) => {
    const file = event.response.url.match(/market\.(js|wasm)\b/);
    if (file) bodies[file[1]] = event.requestId;
  };
  cdp.on('Network.responseReceived', seen);
  await page.reload();
  await firstFrame(page);
  cdp.off('Network.responseReceived', seen);
  const got = {};
  for (const [kind, requestId] of Object.entries(bodies)) {
    const { body, base64Encoded } = await cdp.send('Network.getResponseBody', { requestId });
    got[kind] = sha(Buffer.from(body, base64Encoded ? 'base64' : 'utf8'));
  }
  const name = (kind) => Object.keys(builds).find((build) => builds[build][kind] === got[kind]) || 'unknown';
  return name('js') === name('wasm') ? name('js') : `mixed (script ${name('js')}, module ${name('wasm')})`;
}

async function buildUpdate(browser, siteDir, outDir) {
  const served = join(outDir, 'update-site');
  await rm(served, { recursive: true, force: true });
  await cp(siteDir, served, { recursive: true });
  const { server, url } = await startServer(served);
  const context = await browser.newContext({ viewport: SIZES[0] });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await page.goto(url);
    await firstFrame(page);
    await workerSettled(page);
    const builds = { first: await buildFiles(served) };
    await makeNextBuild(served);
    builds.next = await buildFiles(served);
    // The worker of the first build serves this reload while the next build installs (asked for
    // at once here: the browser's own check may come later on a busy machine).
    const during = await reloadAndName(page, cdp, builds);
    await page.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((registration) => registration && registration.update()).catch(() => {}));
    const next = (await readFile(join(served, 'sw.js'), 'utf8')).match(/const BUILD = '(\w+)'/)[1];
    await until(page, async (id) => (await caches.keys()).includes('roadside-market-' + id), next,
      'the next build');
    await workerSettled(page);
    const after = await reloadAndName(page, cdp, builds);
    return { during, after };
  } finally {
    await context.close();
    server.close();
  }
}

// A first visit whose deferred part is held back (the first request for it never answered)
// or lost (every request fails); answers the page.
async function visitWithDeferred(context, url, answer) {
  await context.route(/market\.deferred\.wasm/, answer);
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

async function checkDeferredLoading(browser, siteDir, check) {
  const { server, url } = await startServer(siteDir);
  const context = await browser.newContext({ viewport: SIZES[0] });
  let release;
  const held = new Promise((done) => { release = done; });
  try {
    let asked = 0;
    const page = await visitWithDeferred(context, url,
      (route) => (asked++ ? route.continue() : held.then(() => route.abort())));
    await firstFrame(page);
    // The page asks for it as the first frame shows; the state query's call comes after.
    for (const end = Date.now() + 30000; !asked && Date.now() < end;) await page.waitForTimeout(50);
    const answer = await page.evaluate(() => window.market.state());
    const late = await page.evaluate(() => window.market.lateCalls.length);
    check(answer.ready && late >= 1,
      `with the deferred part held back, a call into it loads it at once and the game answers ` +
      `(${late} calls before it, state ${answer.ready ? 'ready' : answer.problem})`);
  } finally {
    release();
    await context.close();
  }
  const lostContext = await browser.newContext({ viewport: SIZES[0] });
  try {
    const page = await visitWithDeferred(lostContext, url, (route) => route.abort());
    // Told over the game once it shows; or, when its start already needed the part, in place of it.
    await page.waitForFunction(() => !document.getElementById('notice').hidden ||
      document.getElementById('message').textContent, null, { timeout: 90000 });
    // A game that has shown tells the player over it as well.
    const showed = await page.evaluate(() => window.market.firstFrameMs !== null);
    if (showed) {
      await page.waitForFunction(() => !document.getElementById('notice').hidden, null,
        { timeout: 30000 }).catch(() => {});
    }
    const notice = await page.textContent('#notice');
    const answer = await page.evaluate(() => window.market.state());
    const shown = await page.evaluate(() => [document.getElementById('message').textContent,
      !document.getElementById('retry').hidden]);
    check(!answer.ready && (!showed || /could not be downloaded/.test(notice)) &&
      /could not load the rest of its code/.test(shown[0]) && shown[1],
      `with the deferred part lost the player is told ("${notice}"), and a call into it stops ` +
      `the game with the reason and a retry ("${shown[0]}")`);
  } finally {
    await lostContext.close();
    server.close();
  }
}

// Runs the measurements with the test's browser; checks what must hold and returns the
// figures for printSpeedFigures.
export async function runSpeedChecks({ browser, siteDir, outDir, check }) {
  const figures = {};
  figures.slow = await slowFirstVisit(browser, siteDir);
  check(figures.slow.twice.length === 0,
    `a first visit downloads each file once${figures.slow.twice.length ? ' (twice: ' + figures.slow.twice.join(', ') + ')' : ''}`);
  await checkDeferredLoading(browser, siteDir, check);
  figures.frames = await frameIntervals(browser, siteDir);
  figures.newMarket = await newMarketFrame(browser, siteDir);
  figures.update = await buildUpdate(browser, siteDir, outDir);
  check(!figures.update.during.startsWith('mixed') && figures.update.during !== 'unknown',
    `a reload while a new build installs runs one build (${figures.update.during})`);
  check(figures.update.after === 'next', `the reload after it runs the new build (${figures.update.after})`);
  return figures;
}

export function printSpeedFigures(figures) {
  if (!figures) return;
  const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
  console.log('Speed (targets: slow phone first frame at most 1.5 s; busy market within 1.25x of a bare page)');
  if (figures.slow) {
    console.log(`  slow phone (150 ms RTT, 1.6 Mbit/s, CPU 4x), first visit: first frame after ` +
      `${figures.slow.firstFrameMs.toFixed(0)} ms, ${kb(figures.slow.bytes)} on the wire in ` +
      `${figures.slow.requests} responses`);
    console.log('    start: ' + figures.slow.marks.map(([name, ms]) => `${name} ${ms}`).join(', '));
    console.log('    on the wire before the first frame (bytes, priority, asked / first byte / end in ms):');
    for (const r of figures.slow.wire) {
      console.log(`      ${r.file}: ${r.bytes ?? '-'} B, ${r.priority}, ${r.askedMs} / ` +
        `${r.firstByteMs ?? '-'} / ${r.endMs ?? 'not yet'}`);
    }
    const d = figures.slow.deferred;
    const late = d.lateCalls.length ? `${d.lateCalls.length} calls came before it (table indices ` +
      `${d.lateCalls.map((c) => c.index).join(', ')}, named in build-web/market.symbols.deferred; ` +
      'scripts/web_first_frame.sh refreshes the kept list)' : 'no call came before it';
    console.log(`    deferred part: ${d.bytes ?? '-'} B on the wire, asked / end ` +
      `${d.askedMs ?? '-'} / ${d.endMs ?? '-'} ms, in at ${d.inMs.toFixed(0)} ms ` +
      `(${(d.inMs - figures.slow.firstFrameMs).toFixed(0)} ms after the first frame); ${late}`);
  }
  for (const f of figures.frames || []) {
    console.log(`  busy market ${f.width}x${f.height}: frame interval ${f.gameMs.toFixed(1)} ms, ` +
      `bare WebGL2 page ${f.bareMs.toFixed(1)} ms (${f.ratio.toFixed(2)}x), ` +
      `${f.drawCalls} draw calls, ${f.triangles} triangles, ${kb(f.uploadedBytes)} sent to the GPU, ` +
      `3D at ${f.sceneScale.toFixed(2)} of the resolution ` +
      (f.settledMs === null ? '(still changing)' : `(held from ${(f.settledMs / 1000).toFixed(1)} s after the resize)`));
  }
  if (figures.newMarket) {
    console.log(`  new market: ${figures.newMarket.drawCalls} draw calls and ` +
      `${figures.newMarket.triangles} triangles a frame`);
  }
}
