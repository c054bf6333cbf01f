// Lists the functions a first visit runs up to its first frame and the seconds after it, for
// web/split_module.mjs to keep in the part of the module the first frame waits for. Plays the
// whole module of a build, instrumented by wasm-split, in Debian's chromium: first visits on a
// phone and on a desktop window, each left alone for a few seconds after its first frame.
//   node web/profile_first_frame.mjs BUILD_DIR WASM_SPLIT NODE_MODULES_DIR OUT_LIST
// BUILD_DIR is the web build (its site/, market.whole.wasm and market.symbols).
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { startServer } from './serve.mjs';
import { importedFunctions, readSymbolMap } from './wasm_split.mjs';

const [buildDir, wasmSplit, modulesDir, outList] = process.argv.slice(2);
if (!outList) {
  console.error('usage: node web/profile_first_frame.mjs BUILD_DIR WASM_SPLIT NODE_MODULES_DIR OUT_LIST');
  process.exit(2);
}
// A second and a half: the deferred part is in about half a second after the first frame on a
// slow phone network, and a call before it holds the game up. What first runs later (the
// tutorial's opening shot handing the stick back, then the first analytics record, which brings
// the JSON writer, about two seconds in) waits in the deferred part, off the first frame's
// download. Only a few small functions first run around that moment, so the list hardly changes
// with the speed of the machine that profiles.
const SECONDS_AFTER_FIRST_FRAME = 1.5;
// The phone twice: what runs near the end of the seconds depends on timing.
const PHONE = { viewport: { width: 540, height: 960 }, isMobile: true, hasTouch: true };
const VISITS = [PHONE, PHONE, { viewport: { width: 1920, height: 1080 } }];
// The profile's layout: an 8-byte hash of the module, then for each function it defines a
// 32-bit number, the order of its first call (0: never called).
const PROFILE_HEAD = 8;

// The instance of the instrumented module, caught as the page makes it; the profile is written
// into its memory, at a place the game's own allocator hands out.
function catchInstance() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const made = await instantiate(...args);
    const instance = made.instance || made;
    if (instance.exports.__write_profile) window.profiledInstance = instance;
    return made;
  };
}

async function profile(browser, url, visit, functions) {
  const context = await browser.newContext({ deviceScaleFactor: 1, ...visit });
  try {
    await context.addInitScript(catchInstance);
    const page = await context.newPage();
    await page.goto(url);
    // Asked each animation frame, and only of the page: the game's state query would run code
    // of its own.
    await page.waitForFunction(() => window.market && window.market.firstFrameMs !== null, null,
      { timeout: 60000, polling: 'raf' });
    await page.waitForTimeout(SECONDS_AFTER_FIRST_FRAME * 1000);
    const bytes = await page.evaluate((size) => {
      const { exports } = window.profiledInstance;
      const memory = Object.values(exports).find((value) => value instanceof WebAssembly.Memory);
      const at = Module._malloc(size);
      const written = exports.__write_profile(at, size);
      return Array.from(new Uint8Array(memory.buffer, at, written));
    }, PROFILE_HEAD + 4 * functions);
    const profileBytes = Buffer.from(bytes);
    const called = [];
    for (let i = 0; i < functions; ++i) {
      if (profileBytes.readUInt32LE(PROFILE_HEAD + 4 * i)) called.push(i);
    }
    return called;
  } finally {
    await context.close();
  }
}

const imported = importedFunctions(await readFile(join(buildDir, 'market.whole.wasm')));
const symbols = await readSymbolMap(join(buildDir, 'market.symbols'));
const names = new Map([...symbols].map(([name, index]) => [index, name]));
const functions = names.size - imported;

// The site as built, with the whole module, instrumented, in place of its two parts.
const site = await mkdtemp(join(tmpdir(), 'market-profile-'));
const { chromium } = createRequire(resolve(modulesDir, 'index.js'))('playwright-core');
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader-webgl',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
let server;
try {
  await cp(join(buildDir, 'site'), site, { recursive: true });
  for (const name of await readdir(site)) {
    if (/^market\.(deferred\.)?wasm/.test(name)) await rm(join(site, name));
  }
  // Every feature allowed: this copy only has to run here, in the test's browser.
  execFileSync(wasmSplit, [join(buildDir, 'market.whole.wasm'), '--instrument', '-o',
    join(site, 'market.wasm'), '--all-features']);
  let url;
  ({ server, url } = await startServer(site));
  const called = new Set();
  for (const visit of VISITS) {
    for (const index of await profile(browser, url, visit, functions)) called.add(index);
  }
  const kept = [...called].map((index) => names.get(index + imported)).sort();
  await writeFile(outList, [
    '# The functions a first visit runs up to its first frame and the few seconds after it: the',
    '# part of the module the first frame waits for. Written by scripts/web_first_frame.sh; a',
    '# function missing here is fetched after the first frame, and one listed that the game no',
    '# longer has is skipped.',
    ...kept, ''].join('\n'));
  console.log(`${outList}: ${kept.length} of ${functions} functions`);
} finally {
  await browser.close();
  if (server) server.close();
  await rm(site, { recursive: true, force: true });
}
