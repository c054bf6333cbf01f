// The overlay on every screen shape: opens a stand's upgrade panel the way a player does (walking
// onto its upgrade place with the arrow keys), then at six sizes, each with the safe-area insets
// of a notched phone where it has them, checks through the state query that the panel, its
// buttons and the money counter stay on the screen and in the safe area and that every label on
// a panel reads at 4.5:1 or better; then the same for the settings the gear opens, and that the
// music switch silences the music and stays off after a reload. Screenshots at 412x915 and
// 360x800 land beside the other figures.
import { join } from 'node:path';

const SIZES = [
  { width: 360, height: 800, insets: { top: 24, bottom: 16 } },
  { width: 412, height: 915, insets: { top: 47, bottom: 34 } },
  { width: 540, height: 960, insets: {} },
  { width: 820, height: 1180, insets: { top: 24, bottom: 20 } },
  { width: 915, height: 412, insets: { left: 47, right: 47, bottom: 21 } },
  { width: 1920, height: 1080, insets: {} },
];
const SHOTS = new Set(['412x915', '360x800']);
const READABLE = 4.5;
// Stored before the page starts: past the tutorial, with the burger stand bought and some money.
const PREFS = { Tutorial: -1, 'Burger Register': 1, Money: 30 };
// The burger stand's upgrade place, inside the hall; the way in is the door in the front wall at
// x = 0, z = 2.
const PAD = { x: -4.6, z: 6.9 };

// Where to head from where the player stands: lined up with the door in front of the hall, then
// through it, along the front wall past the till's buy place, then up onto the pad. Asked afresh
// each step, so a slow frame that carries the player past a point costs nothing.
function targetFor(x, z) {
  if (z < 3.0) return Math.abs(x) > 0.4 ? { x: 0, z: Math.min(z, 1.0) } : { x: 0, z: 3.6 };
  if (x > PAD.x + 0.4) return { x: PAD.x, z: 3.6 };
  return PAD;
}

const state = (page) => page.evaluate(() => window.market.state());
const name = (size) => `${size.width}x${size.height}`;

function inside(rect, area) {
  return rect && rect.x >= area.x - 0.5 && rect.y >= area.y - 0.5 &&
    rect.x + rect.w <= area.x + area.w + 0.5 && rect.y + rect.h <= area.y + area.h + 0.5;
}

// A point of an overlay rect (pixels from the bottom left) in page coordinates.
function centreOf(rect, screen) {
  return { x: rect.x + rect.w / 2, y: screen[1] - (rect.y + rect.h / 2) };
}

async function walk(page) {
  const keys = { ArrowLeft: false, ArrowRight: false, ArrowUp: false, ArrowDown: false };
  const hold = async (wanted) => {
    for (const key of Object.keys(keys)) {
      // Held keys are pressed again (a key repeat), as a page that lost the keyboard for a moment
      // has let them go.
      if (wanted[key]) await page.keyboard.down(key);
      if (!wanted[key] && keys[key]) await page.keyboard.up(key);
      keys[key] = !!wanted[key];
    }
  };
  const deadline = Date.now() + 40000;
  while (Date.now() < deadline) {
    const s = await state(page);
    if (s.overlay && s.overlay.panel) break;
    const [x, , z] = s.player;
    const target = targetFor(x, z);
    const dx = target.x - x, dz = target.z - z;
    await hold({ ArrowRight: dx > 0.3, ArrowLeft: dx < -0.3, ArrowUp: dz > 0.3, ArrowDown: dz < -0.3 });
    await page.waitForTimeout(40);
  }
  await hold({});
}

async function fitsEverywhere(page, cdp, outDir, check, what, shotName) {
  for (const size of SIZES) {
    await page.setViewportSize({ width: size.width, height: size.height });
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: size.insets });
    await page.waitForTimeout(500);
    const s = await state(page);
    const o = s.overlay;
    const wantSafe = { x: size.insets.left || 0, y: size.insets.bottom || 0 };
    check(Math.abs(o.safeArea.x - wantSafe.x) < 1 && Math.abs(o.safeArea.y - wantSafe.y) < 1,
      `${name(size)}: the page's safe-area insets reach the game (${JSON.stringify(o.safeArea)})`);
    const shown = what === 'panel' ? o.panel : o.settings;
    const parts = [[what, shown], ['counter', o.counter],
      ...o.buttons.map((b) => [`button ${b.name}`, b.rect])];
    // A backdrop that takes taps all over the screen is meant to cover it.
    const backdrop = (rect) => rect && rect.w === o.screen.w && rect.h === o.screen.h;
    const outside = parts.filter(([, rect]) => !backdrop(rect) &&
      (!inside(rect, o.screen) || !inside(rect, o.safeArea)));
    check(shown && outside.length === 0, `${name(size)}: the ${what}, its buttons and the counter ` +
      `are whole and in the safe area${outside.length ? ': ' + outside.map(([n, r]) => `${n} ${JSON.stringify(r)}`).join(', ') : ''}`);
    const dim = o.labels.filter((l) => l.contrast !== null && l.contrast < READABLE);
    const read = o.labels.filter((l) => l.contrast !== null).length;
    check(read > 3 && dim.length === 0, `${name(size)}: ${read} labels read at ${READABLE}:1 or better` +
      (dim.length ? '; too faint: ' + dim.map((l) => `"${l.text}" ${l.contrast.toFixed(2)}`).join(', ') : ''));
    if (SHOTS.has(name(size))) await page.screenshot({ path: join(outDir, `ui-${shotName}-${name(size)}.png`) });
  }
}

export async function checkUiFit({ browser, url, outDir, check }) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 1 });
  await context.addInitScript((prefs) => {
    if (!localStorage.getItem('roadside-market.prefs')) {
      localStorage.setItem('roadside-market.prefs', JSON.stringify(prefs));
    }
  }, PREFS);
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.market && window.market.firstFrameMs !== null, null,
      { timeout: 60000 });
    const cdp = await context.newCDPSession(page);
    await walk(page);
    const opened = await state(page);
    check(!!opened.overlay.panel, `the arrow keys walked the player onto the upgrade place and the panel opened ` +
      `(player at ${opened.player.map((v) => v.toFixed(1)).join(', ')})`);
    if (!opened.overlay.panel) return;
    await page.waitForTimeout(500);
    await fitsEverywhere(page, cdp, outDir, check, 'panel', 'panel');

    // The gear opens the settings over the panel.
    const tap = async (buttonName) => {
      const s = await state(page);
      const button = s.overlay.buttons.find((b) => b.name === buttonName);
      if (!button) return false;
      const at = centreOf(button.rect, s.screen);
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForTimeout(300);
      return true;
    };
    check(await tap('Settings Button') && !!(await state(page)).overlay.settings, 'the gear opens the settings');
    await fitsEverywhere(page, cdp, outDir, check, 'settings', 'settings');

    check((await state(page)).music === 1, 'the music plays while it is on');
    await tap('MUSIC Switch');
    const silent = await state(page);
    check(silent.music === 0, `the music switch stops the music (${silent.music} playing)`);
    await page.waitForTimeout(300);
    await page.reload();
    await page.waitForFunction(() => window.market && window.market.firstFrameMs !== null, null,
      { timeout: 60000 });
    await page.waitForTimeout(500);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('roadside-market.prefs')));
    const after = await state(page);
    check(stored['Settings/Music'] === 0 && after.music === 0,
      `music stays off over a reload (stored ${stored['Settings/Music']}, ${after.music} playing)`);
  } catch (error) {
    check(false, `overlay fit: ${error.message}`);
  } finally {
    await context.close();
  }
}
