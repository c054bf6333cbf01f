// The page records its session for a headless replay: market.recording() returns --input lines
// whose first line holds the seed and the screen, with each frame's step and the finger's events.
export async function checkRecording(page, check) {
  const text = await page.evaluate(() => window.market.recording());
  const lines = text.split('\n').filter((line) => line.length > 0).map((line) => JSON.parse(line));
  const settings = lines[0] || {};
  check(Number.isInteger(settings.seed) && Array.isArray(settings.screen),
    'the recording starts with the seed and the screen');
  const count = (type) => lines.filter((line) => line.type === type).length;
  check(count('frame') > 0 && count('frame') === settings.frames,
    `the recording lists the step of each of its ${settings.frames} frames`);
  check(count('down') >= 1 && count('up') >= 1,
    `the recording holds the drag (${count('down')} down, ${count('move')} move, ${count('up')} up)`);
}
