// The page's defences, each in a browser context of its own: the content security policy holds
// (and a violation anywhere fails the run), a lost WebGL context comes back and the game draws
// again, a press always ends, a second tab waits for the first, a browser that cannot run the
// game or store its progress is told so plainly, and a damaged save file does not stop it.
//   await checkSafety({ browser, url, siteDir, outDir, check })
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

const VIEWPORT = { width: 540, height: 960 };

// The engine's errors reach the console as errors. A frame the browser held up for a second
// (a loaded test machine, a context being rebuilt) is clamped and logged, and is no fault.
export const slowFrameLine = (text) => /^error: Frame time [0-9.]+ s is out of range/.test(text);
const NOTICE = 'Progress cannot be saved';

// Collects the page's content security policy violations into window.cspViolations.
function watchPolicy() {
  window.cspViolations = [];
  document.addEventListener('securitypolicyviolation',
    (event) => window.cspViolations.push(`${event.violatedDirective} ${event.blockedURI}`));
}

async function open(browser, url, { options = {}, before } = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, ...options });
  await context.addInitScript(watchPolicy);
  if (before) await before(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' && !slowFrameLine(message.text())) errors.push(message.text());
  });
  await page.goto(url);
  return { context, page, errors };
}

// Violations beyond the one each check provokes on purpose; any fails the run.
const unexpected = [];
async function close({ context, page }, provoked = 0) {
  if (!page.isClosed()) unexpected.push(...(await page.evaluate(() => window.cspViolations)).slice(provoked));
  await context.close();
}

const state = (page) => page.evaluate(() => window.market.state());
const started = (page) => page.waitForFunction(() => window.market && window.market.firstFrameMs !== null,
  null, { timeout: 60000 });

async function checkPolicy(siteDir, browser, url, check) {
  const html = await readFile(join(siteDir, 'index.html'), 'utf8');
  const policy = (html.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/) || [])[1] || '';
  const directive = (name) => (policy.match(new RegExp(`(?:^|;)\\s*${name} ([^;]*)`)) || [])[1] || '';
  check(directive('script-src') === "'self' 'wasm-unsafe-eval'" && directive('connect-src') === "'self'" &&
    !/https?:|\*|unsafe-inline/.test(policy) && !/<script>/.test(html),
    `the page's policy allows its own files only (${policy || 'none'})`);

  const { context, page } = await open(browser, url);
  await started(page);
  // An inline script, as an injected one would be: refused, and seen as a violation.
  const ran = await page.evaluate(() => new Promise((done) => {
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.appendChild(script);
    setTimeout(() => done(window.injected === true), 100);
  }));
  const seen = await page.evaluate(() => window.cspViolations);
  check(!ran && seen.length >= 1 && seen[0].startsWith('script-src'),
    `an inline script is refused and reported (${seen.join(', ') || 'nothing reported'})`);
  await close({ context, page }, 1);
}

// The picture the game shows, as PNG bytes (a blank canvas compresses to almost nothing), also
// kept for a look.
let outFolder = '.';
const picture = (page, name) => page.screenshot({ path: join(outFolder, name) });

async function checkContextLoss(browser, url, check) {
  const { context, page, errors } = await open(browser, url);
  await started(page);
  await page.waitForTimeout(500);
  const before = await picture(page, 'context-before-loss.png');
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => window.market.state().gpuLost, null, { timeout: 10000 }).catch(() => {});
  const lostFrame = (await state(page)).frame;
  await page.waitForTimeout(300);
  const during = await state(page);
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => window.market.state().gpuRestores === 1 && !window.market.state().gpuLost,
    null, { timeout: 10000 }).catch(() => {});
  await page.waitForTimeout(500);
  const after = await state(page);
  const restored = await picture(page, 'context-restored.png');
  check(during.frame > lostFrame, 'the game runs on while the WebGL context is lost');
  check(after.gpuRestores === 1 && !after.gpuLost && restored.length > 0.5 * before.length,
    `the game draws again after the context came back (picture ${(restored.length / 1024).toFixed(0)} KiB, ` +
    `${(before.length / 1024).toFixed(0)} KiB before)`);
  check(errors.length === 0, `no errors around the lost context${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await close({ context, page });
}

// A mouse press on the canvas ends however the button gets away from the page.
async function checkPressesEnd(browser, url, check) {
  const { context, page } = await open(browser, url);
  await started(page);
  const releases = [
    ['let go outside the canvas', () => window.dispatchEvent(new MouseEvent('mouseup', { button: 0 }))],
    ['let go outside the window (the next move has no button)', () => document.getElementById('canvas')
      .dispatchEvent(new MouseEvent('mousemove', { clientX: 20, clientY: 20, buttons: 0, bubbles: true }))],
    ['the window loses focus', () => window.dispatchEvent(new FocusEvent('blur'))],
    ['the pointer capture is lost', () => document.getElementById('canvas')
      .dispatchEvent(new PointerEvent('lostpointercapture'))],
    ['the tab is hidden', () => {
      const show = (hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      show(true);
      show(false);  // back at once, so the game runs on for the next case
    }],
  ];
  for (const [what, release] of releases) {
    await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height * 0.7);
    await page.mouse.down();
    await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height * 0.6, { steps: 4 });
    await page.waitForTimeout(100);
    const held = (await state(page)).touches;
    await page.evaluate(release);
    await page.waitForTimeout(100);
    const after = (await state(page)).touches;
    check(held === 1 && after === 0, `a press ends when ${what} (held ${held}, then ${after})`);
    await page.mouse.up();  // the page has ended the press already; this only resets the mouse
  }
  await close({ context, page });
}

async function checkSecondTab(browser, url, check) {
  const { context, page: first } = await open(browser, url);
  await started(first);
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForTimeout(1000);
  const waiting = await second.evaluate(() => ({
    text: document.getElementById('message').textContent,
    state: window.market.state(),
  }));
  check(!waiting.state.ready && /open in another tab/.test(waiting.text),
    `a second tab says the game is open elsewhere ("${waiting.text}")`);
  await first.close();
  const took = await started(second).then(() => true, () => false);
  check(took && (await state(second)).ready, 'the second tab starts once the first is closed');
  await close({ context, page: second });
}

async function checkStorageRefused(browser, url, check) {
  const refuse = () => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The user denied storage', 'SecurityError'); },
    });
  };
  const { context, page, errors } = await open(browser, url, { before: (c) => c.addInitScript(refuse) });
  await started(page);
  await page.waitForTimeout(1500);
  const shown = await page.evaluate(() => {
    const notice = document.getElementById('notice');
    return notice.hidden ? '' : notice.textContent;
  });
  const told = errors.filter((e) => e.startsWith(NOTICE)).length;
  check(shown.startsWith(NOTICE) && told === 1 && (await state(page)).ready,
    `blocked storage is told once on screen and the game plays on (told ${told} times: "${shown}")`);
  await close({ context, page });
}

async function checkStorageKept(browser, url, check) {
  const count = () => {
    window.persistAsked = 0;
    if (!navigator.storage) return;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => { window.persistAsked += 1; return persist(); };
    navigator.storage.persisted = () => Promise.resolve(false);
  };
  const { context, page } = await open(browser, url, { before: (c) => c.addInitScript(count) });
  await started(page);
  await page.waitForTimeout(300);
  check(await page.evaluate(() => window.persistAsked === 1), 'the page asks for storage that lasts');
  await close({ context, page });
}

// A save file damaged in the browser's database (the data folder's copy) is reported, and the
// game starts on a fresh record instead of stopping at the first read.
async function checkDamagedSave(browser, url, check) {
  const { context, page, errors } = await open(browser, url);
  await started(page);
  // The data folder reaches the database every 5 s of play.
  await page.waitForFunction(() => window.market.state().time > 6, null, { timeout: 60000 });
  await page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.open('/data');
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const files = db.transaction('FILE_DATA', 'readwrite');
      const store = files.objectStore('FILE_DATA');
      const read = store.get('/data/GameData.json');
      read.onsuccess = () => store.put({ ...read.result, contents: new TextEncoder().encode('{not json') },
        '/data/GameData.json');
      files.oncomplete = () => { db.close(); done(); };
      files.onerror = () => fail(files.error);
    };
  }));
  errors.length = 0;
  await page.reload();
  const restarted = await started(page).then(() => true, () => false);
  const told = errors.filter((e) => e.startsWith("error: Can't load data: /data/GameData.json")).length;
  check(restarted && told === 1 && (await state(page)).ready,
    `a damaged save file is reported once and the game starts all the same (reported ${told} times` +
    `${errors.length > told ? ', also: ' + errors.join(' | ') : ''})`);
  await close({ context, page });
}

// A browser that cannot run the game gets a page that says what it needs and a retry, and the
// state query answers instead of throwing.
async function checkCannotRun(browser, url, check) {
  const cases = [
    ['without WebGL 2', { script: () => { delete window.WebGL2RenderingContext; } }, /WebGL 2/],
    ['without WebAssembly tail calls', { script: () => { WebAssembly.validate = () => false; } }, /tail calls/],
    ['when the module does not compile', {
      route: (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a module') }),
    }, /could not be loaded/],
  ];
  for (const [what, { script, route }, said] of cases) {
    const { context, page } = await open(browser, url, {
      before: async (c) => {
        if (script) await c.addInitScript(script);
        if (route) await c.route('**/market.wasm?*', route);
      },
    });
    await page.waitForTimeout(1500);
    const shown = await page.evaluate(() => {
      let answer;
      try { answer = window.market.state(); } catch (error) { answer = 'threw ' + error; }
      return { text: document.getElementById('message').textContent,
        retry: !document.getElementById('retry').hidden, answer };
    });
    check(said.test(shown.text) && shown.retry && shown.answer && shown.answer.ready === false,
      `${what}: the page says so with a retry ("${shown.text}"), the state query answers not ready`);
    await close({ context, page });
  }
}

export async function checkSafety({ browser, url, siteDir, outDir, check }) {
  outFolder = outDir;
  await checkPolicy(siteDir, browser, url, check);
  await checkContextLoss(browser, url, check);
  await checkPressesEnd(browser, url, check);
  await checkSecondTab(browser, url, check);
  await checkStorageRefused(browser, url, check);
  await checkStorageKept(browser, url, check);
  await checkCannotRun(browser, url, check);
  await checkDamagedSave(browser, url, check);
  check(unexpected.length === 0,
    `no content security policy violations${unexpected.length ? ': ' + unexpected.join(', ') : ''}`);
}
