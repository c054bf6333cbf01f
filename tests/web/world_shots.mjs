// The world on tall phones and on one held on its side, as a player sees it: a fresh market at the
// start (once the tutorial's first look round is over) and a busy one
// (every stand bought, a full lot, cars coming often) with the player walked into the hall by the
// arrow keys. On each page it checks through the state query that the player's figure is at
// least 7% of the screen's height and that the busy market has buyers about, and it saves the
// pictures beside the other figures (world-start-WxH.png, world-busy-WxH.png).
import { join } from 'node:path';

const SIZES = [{ width: 412, height: 915 }, { width: 360, height: 800 }, { width: 915, height: 412 }];
const MIN_PLAYER_SHARE = 0.07;
const PREFS_ITEM = 'roadside-market.prefs';
// A market some minutes into play.
const BUSY = {
  Tutorial: -1, Money: 260, 'Cash Register': 1, 'Burger Register': 1, 'Hot Dog Register': 1,
  'Pizza Register': 1, 'Ice Cream Register': 1, 'Parking Lot': 1, 'Parking Place Count Lvl': 3,
  'Advertising Lvl': 5, 'Cash Register Cashier Count Lvl': 1, 'Burger Register Cashier Count Lvl': 1,
};
// Through the door to an open spot of the hall, well clear of every pad, so that a slow frame
// carrying the player a step too far opens no panel over the picture.
const ROUTE = [{ x: 0, z: 3.2 }, { x: 1.3, z: 4.0 }];
// Seconds of play for the lot to fill and the lines to form.
const BUSY_SECONDS = 25;

const state = (page) => page.evaluate(() => window.market.state());
const name = (size) => `${size.width}x${size.height}`;

async function walk(page) {
  const keys = { ArrowLeft: false, ArrowRight: false, ArrowUp: false, ArrowDown: false };
  const hold = async (wanted) => {
    for (const key of Object.keys(keys)) {
      if (wanted[key] && !keys[key]) await page.keyboard.down(key);
      if (!wanted[key] && keys[key]) await page.keyboard.up(key);
      keys[key] = !!wanted[key];
    }
  };
  let leg = 0;
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const [x, , z] = (await state(page)).player;
    const target = ROUTE[leg];
    const dx = target.x - x, dz = target.z - z;
    if (Math.hypot(dx, dz) < 0.35) {
      if (leg === ROUTE.length - 1) break;
      ++leg;
    }
    await hold({ ArrowRight: dx > 0.2, ArrowLeft: dx < -0.2, ArrowUp: dz > 0.2, ArrowDown: dz < -0.2 });
    await page.waitForTimeout(40);
  }
  await hold({});
}

async function shoot({ browser, url, outDir, check, size, prefs, what }) {
  const context = await browser.newContext({ viewport: size, hasTouch: true, isMobile: true,
    deviceScaleFactor: 1 });
  if (prefs) {
    await context.addInitScript(([item, stored]) => {
      if (!localStorage.getItem(item)) localStorage.setItem(item, JSON.stringify(stored));
    }, [PREFS_ITEM, prefs]);
  }
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.market && window.market.firstFrameMs !== null, null,
      { timeout: 60000 });
    if (prefs) {
      await walk(page);
      await page.waitForFunction((t) => window.market.state().time > t, BUSY_SECONDS,
        { timeout: BUSY_SECONDS * 4000 });
    } else {
      // A fresh market opens with the tutorial showing the camera round; the picture is taken
      // once the camera is back on the player.
      await page.waitForFunction(() => !window.market.state().stickFree, null, { timeout: 15000 })
        .catch(() => {});
      await page.waitForFunction(() => window.market.state().stickFree, null, { timeout: 30000 });
      await page.waitForTimeout(1500);
    }
    const shown = await state(page);
    const share = shown.world.playerHeightShare;
    check(share >= MIN_PLAYER_SHARE,
      `${what} market at ${name(size)}: the player is ${(100 * share).toFixed(1)}% of the screen's height`);
    if (prefs) {
      check(shown.world.buyers >= 3, `busy market at ${name(size)}: ${shown.world.buyers} buyers about`);
      check(!shown.overlay.panel, `busy market at ${name(size)}: no panel covers the picture`);
    }
    await page.screenshot({ path: join(outDir, `world-${what}-${name(size)}.png`) });
  } catch (error) {
    check(false, `world ${what} at ${name(size)}: ${error.message}`);
  } finally {
    await context.close();
  }
}

export async function worldShots({ browser, url, outDir, check }) {
  for (const size of SIZES) {
    await shoot({ browser, url, outDir, check, size, prefs: null, what: 'start' });
    await shoot({ browser, url, outDir, check, size, prefs: BUSY, what: 'busy' });
  }
}
