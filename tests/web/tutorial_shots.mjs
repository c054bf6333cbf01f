// The tutorial's darkened upgrade step, photographed on a phone-sized and a full-HD page. Each
// page starts with a store past the opening purchases at the first upgrade stage; a finger on the
// stick walks the player to the arrow over the upgrade pad (steered by the page's state query),
// the panel opens and the screen darkens round its one button, with the hand on it.
import { join } from 'node:path';

// The store a player has after buying the cash register, the first stand and the parking lot.
const STORE = { 'Cash Register': 1, 'Burger Register': 1, 'Parking Lot': 1, Tutorial: 1, Money: 100 };
const PREFS_ITEM = 'roadside-market.prefs';
// The market's front wall runs along this z with its door at x = 0.
const FRONT_WALL = 2.0;

const state = (page) => page.evaluate(() => window.market.state());

// The walk is paced and timed by the game's own frames and clock, not the test's: on a loaded
// machine a frame may take 120 ms, and a finger that moves every 50 ms of wall time would steer
// on stale places and run out of time long before the game has had its 90 seconds.
const WALK_GAME_SECONDS = 90;
// Only so a game that stopped running cannot hold the test forever.
const WALL_BACKSTOP_MS = 600000;

// Waits until the game has stepped `frames` frames past `from` (a state answer).
async function framesAfter(page, from, frames) {
  await page.waitForFunction((until) => window.market.state().frame >= until, from.frame + frames,
    { polling: 20, timeout: WALL_BACKSTOP_MS });
}

// Waits until `seconds` of game time have passed since `from` (a state answer).
async function gameSecondsAfter(page, from, seconds) {
  await page.waitForFunction((until) => window.market.state().time >= until, from.time + seconds,
    { polling: 20, timeout: WALL_BACKSTOP_MS });
}

// Where to head next: through the door when the goal lies on the wall's other side, and onto the
// pad from its front, where no counter stands in the way.
function waypoint(me, goal) {
  const meInside = me[2] > FRONT_WALL;
  const goalInside = goal[2] > FRONT_WALL;
  if (meInside !== goalInside) {
    const side = meInside ? 1 : -1;
    const atDoor = Math.abs(me[0]) < 0.5 && Math.abs(me[2] - FRONT_WALL) < 1.5;
    return [0, 0, FRONT_WALL + (atDoor ? -side : side) * 1.2];
  }
  const front = [goal[0], 0, goal[2] - 1.5];
  const lined = Math.abs(me[0] - goal[0]) < 0.5 && me[2] > front[2] - 0.3;
  return lined ? goal : front;
}

// Holds a finger on the stick and turns it toward the arrow until the spot shows.
async function walkToTheUpgrade(page, cdp, size) {
  const rest = { x: size.width / 2, y: size.height * 0.65 };
  // Just inside the stick's rim (110 of the 1920 overlay units a screen is high).
  const pull = 100 * size.height / 1920;
  let down = false;
  const start = await state(page);
  // The last look and the stick's share of its reach then; the fastest the player has gone per
  // second at full stick, as seen between two looks (0 until seen).
  let last = null;
  let lastShare = 0;
  let speed = 0;
  const lift = async () => {
    if (down) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    down = false;
    lastShare = 0;
  };
  for (;;) {
    const now = await state(page);
    if (now.tutorial && now.tutorial.spot) break;
    if (now.time - start.time > WALK_GAME_SECONDS) break;
    const arrow = now.tutorial && now.tutorial.arrows.find((a) => a.text === 'STAND FOR UPGRADE');
    if (!arrow || !now.stickFree || !Array.isArray(now.player)) {
      await lift();
      await framesAfter(page, now, 6);
      continue;
    }
    if (last && lastShare > 0 && now.time > last.time) {
      const moved = Math.hypot(now.player[0] - last.player[0], now.player[2] - last.player[2]);
      speed = Math.max(speed, moved / (lastShare * (now.time - last.time)));
    }
    const stepSeconds = last ? Math.max(now.time - last.time, 1 / 60) : 1 / 60;
    last = now;
    const to = waypoint(now.player, arrow.position);
    const dx = to[0] - now.player[0];
    const dz = to[2] - now.player[2];
    const length = Math.hypot(dx, dz) || 1;
    if (to === arrow.position && length < 0.3) {
      // On the pad: the finger lifts and the pad fills.
      await lift();
      await framesAfter(page, now, 6);
      continue;
    }
    // Slower on the last steps, and never so fast that the player would pass the next place
    // before the next look (a frame on a loaded machine can be a third of a second).
    let share = Math.min(1, 0.25 + length / 2);
    if (speed > 0) share = Math.min(share, length / (2 * speed * stepSeconds));
    lastShare = share;
    const reach = pull * share;
    // Screen right is world +x, screen up world +z (page y grows downward).
    const point = { x: rest.x + reach * dx / length, y: rest.y - reach * dz / length, id: 1 };
    if (!down) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...rest, id: 1 }] });
      down = true;
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
    await framesAfter(page, now, 1);
  }
  await lift();
}

export async function tutorialShots({ browser, url, outDir, check }) {
  for (const size of [{ width: 540, height: 960 }, { width: 1080, height: 1920 }]) {
    const name = `${size.width}x${size.height}`;
    const context = await browser.newContext({ viewport: size, hasTouch: true, isMobile: true,
      deviceScaleFactor: 1 });
    try {
      await context.addInitScript(([item, store]) => {
        if (localStorage.getItem(item) === null) localStorage.setItem(item, store);
      }, [PREFS_ITEM, JSON.stringify(STORE)]);
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.market && window.market.state().ready, null,
        { timeout: 60000 });
      const cdp = await context.newCDPSession(page);
      await walkToTheUpgrade(page, cdp, size);
      // The panel slides in; the spot and the hand follow its button.
      await gameSecondsAfter(page, await state(page), 1);
      const shown = await state(page);
      const spot = shown.tutorial && shown.tutorial.spot;
      check(Array.isArray(spot) && spot[0] > 0 && spot[0] < 1 && spot[1] > 0 && spot[1] < 1,
        `${name}: the upgrade step darkens the screen round its button` +
        (spot ? ` (spot at ${spot[0].toFixed(2)}, ${spot[1].toFixed(2)} of the screen)` : ''));
      await page.screenshot({ path: join(outDir, `tutorial-upgrade-${name}.png`) });
    } catch (error) {
      check(false, `${name}: tutorial upgrade step: ${error.message}`);
    } finally {
      await context.close();
    }
  }
}
