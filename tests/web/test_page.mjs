// The page in Debian's chromium, played as a person plays it: real key events held as long as a person
// holds them, taps and clicks, the picture read back from the canvas and the sound from what the page
// hands Web Audio. Every way the program ends is played, each with the key or finger that ends it still
// down, and each followed by a new start.
// No main-thread task of the page's own may pass 50 ms (long_tasks.mjs: the browser's start of its audio
// service in the first `new AudioContext` is timed and told apart). With the program's symbol map,
// every function on the stack at one of its sleeps must be instrumented by Asyncify (sleep_stacks.mjs).
// Usage: node test_page.mjs PAGE_DIR ARTIFACT_DIR [SEED] [--symbols MAP]. On failure the screenshots and a
// log stay there.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { KnownDevices } from 'puppeteer-core';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { AnswerMillis, AtMenu, CheckLaser, Centroid, FlyToTheDebriefing, IsAsteroid, IsFighter, OpenPage, Picture, RendererShare, Sleep, SteeringLatencies, Median, Wait, Within } from './page_probe.mjs';
import { Person, Random } from './person.mjs';
import { LongTaskReport, TakeLongTasks } from './long_tasks.mjs';
import { CheckSleepStacks, TakeSymbolsOption } from './sleep_stacks.mjs';

const [[pageDir, artifacts, seedText], symbols] = TakeSymbolsOption(process.argv.slice(2));
const seed = seedText ? Number(seedText) : Math.floor(Math.random() * 2 ** 31);
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
note(`seed ${seed} (node test_page.mjs PAGE_DIR ARTIFACT_DIR ${seed} plays the same timings)`);
const random = Random(seed);

// No main-thread task of the page's own over 50 ms since the page opened or the last look; each start
// of the browser's audio service said apart.
async function HeldToItsTasks(page, what) {
  const tasks = LongTaskReport(await TakeLongTasks(page));
  for (const start of tasks.starts) note(`${what}: the browser's start of its audio service (new AudioContext): ${start}`);
  Expect(!tasks.fault, `${what}: no main-thread task of the page's own over 50 ms ` +
                       (tasks.fault ? `(${tasks.fault})` : tasks.count === 0 ? '(none over 50 ms at all)' :
                        `(${tasks.count} over 50 ms in all, the page's own work in one at most ${tasks.longest.toFixed(0)} ms)`));
}

async function Screenshot(page, name) {
  await page.screenshot({ path: join(artifacts, name + '.png') });
}

// Polls `check` (async) until it holds, for the picture to reach the canvas at a display refresh.
async function Eventually(check, millis = 3000) {
  const end = Date.now() + millis;
  for (;;) {
    if (await check()) return true;
    if (Date.now() > end) return false;
    await Sleep(50);
  }
}

function Expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
  note('ok: ' + what);
}

const screenWidth = (page) => page.evaluate(() => ZefPage.picture?.width);

// The program has ended and the last screen stands: the page answers at once and rests.
async function EndsAndRests(browser, page, what) {
  await Wait(page, () => ZefPage.state === 'ended', what + ': the end of the program', 60000);
  await Sleep(300);  // the last key's release comes after the end
  let slowest = 0;
  for (let i = 0; i < 5; ++i) {
    slowest = Math.max(slowest, await AnswerMillis(page));
    await Sleep(100);
  }
  Expect(slowest <= 100, `${what}: the ended page answers a script in ${slowest.toFixed(1)} ms`);
  const line = await page.evaluate(() => document.getElementById('status').textContent);
  Expect(/to play again/.test(line), `${what}: the page says how to play again ("${line}")`);
  const share = await RendererShare(browser, 2000);
  Expect(share <= 0.02, `${what}: the renderer uses ${(share * 100).toFixed(2)} % of a core while the last screen stands`);
}

// `start` (async) starts a new program; it reaches the menu.
async function StartsAnew(page, start, how) {
  await start();
  await Wait(page, () => ZefPage.state === 'running' && ZefPage.waiting, how + ': a new program', 5000);
  Expect(await Eventually(() => AtMenu(page)), how + ' starts a new program at the menu');
}

// Where the picture stands: its size on the page in CSS pixels, the canvas's pixels and the mode's.
async function Placed(page, what) {
  const placed = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { w: box.width, h: box.height, canvasW: canvas.width, canvasH: canvas.height,
             modeW: ZefPage.picture.width, modeH: ZefPage.picture.height };
  });
  Expect(placed.canvasW % placed.modeW === 0 && placed.canvasH % placed.modeH === 0,
         `${what}: the canvas is the ${placed.modeW} x ${placed.modeH} mode enlarged by whole multiples (${placed.canvasW} x ${placed.canvasH})`);
  return placed;
}

async function WaitingForKeys(page, what, millis = 15000) {
  await Wait(page, () => ZefPage.waiting, what, millis);
}

// The fighter's mean column, read until two readings agree: a reading may catch it half drawn.
async function fighterAt(page) {
  let last = null;
  for (let i = 0; i < 10; ++i) {
    const at = Centroid(await Picture(page), IsFighter, 140, 200);
    if (at !== null && at === last) return at;
    last = at;
    await Sleep(20);
  }
  return last;
}

// Where the asteroid's and the fighter's columns are, null for one not on the screen.
async function Columns(page) {
  const p = await Picture(page);
  return {
    rock: Centroid(p, IsAsteroid, 0, 200),
    ship: Centroid(p, IsFighter, 140, 200),
  };
}

// Steers (with `steer`, async, given a key's name) out from under the asteroid, so that a check of the
// controls is not cut short by a crash; gives the arrow that leads away from it.
async function Dodge(page, steer) {
  for (let i = 0; i < 30; ++i) {
    const { rock, ship } = await Columns(page);
    if (ship === null) throw new CrashedMidCheck('the fighter is gone before a check of the controls');
    // The asteroid is out of sight for a moment where the fighter's move erased it or a new one is
    // being placed: it is looked for again rather than taken for gone.
    if (rock === null) {
      await Sleep(100);
      continue;
    }
    const away = (rock < ship && ship < 260) || ship < 60 ? 'ArrowRight' : 'ArrowLeft';
    if (Math.abs(rock - ship) > 90) return away;
    await steer(away);
  }
  throw new CrashedMidCheck('the fighter found no room beside the asteroid');
}

// The asteroid struck the fighter, or was about to, before a check of the controls was done: the
// game's own doing, not a fault of the page. The run that met it is played again on a fresh page.
class CrashedMidCheck extends Error {}
async function AgainAfterACrash(run) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await run();
    } catch (e) {
      if (!(e instanceof CrashedMidCheck) || attempt === 3) throw e;
      note(`${e.message}: the run starts again on a fresh page`);
      for (const p of await browser.pages()) if (p.url().startsWith(server.url)) await p.close();
    }
  }
}

// Sits under the asteroids until one strikes, Space at "Y O U   D I E !", until the debriefing shows.
async function FlyIntoACrash(page, steer) {
  const under = (p) => {
    const rock = Centroid(p, IsAsteroid, 0, 150);
    const ship = Centroid(p, IsFighter, 140, 200);
    if (rock === null || ship === null || Math.abs(rock - ship) <= 4) return null;
    return rock < ship ? 'ArrowLeft' : 'ArrowRight';
  };
  await FlyToTheDebriefing(page, under, steer, 90, () => Screenshot(page, 'crash'));
  await Wait(page, () => ZefPage.picture?.height === 480, 'the debriefing', 10000);
}

// The closing line of the credits, "PLAY IT AGAIN!" in blue in the middle of the 320 x 200 screen.
async function AtClosingLine(page) {
  const p = await Picture(page);
  if (p.width !== 320) return false;
  let blue = 0;
  for (let i = 80 * 320 * 4; i < 104 * 320 * 4; i += 4) {
    blue += p.bytes[i + 2] > 150 && p.bytes[i] < 100 ? 1 : 0;
  }
  return blue > 50;
}

async function KeyboardRun(browser, server) {
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }));
  const person = new Person(page, random);
  await Screenshot(page, 'keyboard-start');
  Expect(await page.evaluate(() => ZefPage.state) === 'idle', 'the start line before any gesture');
  await person.click('#monitor');
  await WaitingForKeys(page, 'the menu', 5000);
  Expect(await Eventually(() => AtMenu(page)), 'the menu after the start gesture');
  await HeldToItsTasks(page, 'from the navigation to the menu');
  const menuPlace = await Placed(page, 'the menu');
  const samePlace = (placed) => Math.abs(placed.w - menuPlace.w) <= 1 && Math.abs(placed.h - menuPlace.h) <= 1 &&
                                Math.abs(placed.w / placed.h - 4 / 3) < 0.01;

  // Alt+Enter goes fullscreen and comes back, as in the window: the keyboard core's host key, which
  // the menu never sees.
  const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
  for (const goes of [true, false]) {
    await Within(page.keyboard.down('Alt'), 'Alt going down');
    await person.press('Enter');
    await Within(page.keyboard.up('Alt'), 'Alt going up');
    Expect(await Eventually(async () => (await fullscreen()) === goes), `Alt+Enter ${goes ? 'goes fullscreen' : 'comes back'}`);
  }
  Expect(await AtMenu(page) && await page.evaluate(() => ZefPage.waiting), 'the menu still waits after Alt+Enter');

  // 0 Enter: the farewell ends the program while Enter is still down.
  await person.press('0');
  await person.press('Enter');
  await EndsAndRests(browser, page, '0 Enter at the menu');
  await StartsAnew(page, () => person.click('#monitor'), 'a click after the end');

  // Enter on the instructions is the menu's first keystroke: an empty entry, the farewell.
  await person.typeLine('2');
  Expect(await Eventually(async () => !(await AtMenu(page)) && (await Picture(page)).count([0, 0, 170]) > 1000),
         'the instructions after 2 Enter');
  await Screenshot(page, 'keyboard-instructions');
  await WaitingForKeys(page, 'the instructions waiting for a key', 5000);
  await person.press('Enter');
  await EndsAndRests(browser, page, 'Enter on the instructions');
  await StartsAnew(page, () => person.press('Space'), 'a key after the end');

  await person.typeLine('2');
  await WaitingForKeys(page, 'the instructions waiting for a key', 5000);
  await person.press('Space');
  Expect(await Eventually(() => AtMenu(page)), 'a key leaves the instructions for the menu');

  // A flight with the keyboard: the arrows, the laser's sound, a crash, the debriefing, the credits.
  await person.typeLine('1');
  await Wait(page, () => ZefPage.picture?.width === 320, 'the title in 320 x 200', 5000);
  await Screenshot(page, 'keyboard-title');
  await WaitingForKeys(page, 'the sign-in');
  await person.typeLine('Maverick');
  await WaitingForKeys(page, 'the callsign');
  await person.typeLine('Red Five');
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  // A short step towards the asteroid, then a long hold away from it.
  const away = await Dodge(page, (key) => person.press(key));
  const toward = away === 'ArrowRight' ? 'ArrowLeft' : 'ArrowRight';
  const sign = away === 'ArrowRight' ? 1 : -1;
  const x0 = await fighterAt(page);
  await person.press(toward);
  await Sleep(300);
  const x1 = await fighterAt(page);
  await person.press(away, 900);
  await Sleep(300);
  const x2 = await fighterAt(page);
  note(`fighter x: ${x0} -> ${x1} -> ${x2}`);
  Expect(sign * (x0 - x1) > 1 && sign * (x2 - x1) > 5, 'the arrow keys move the fighter');

  await Dodge(page, (key) => person.press(key));
  await page.evaluate(() => { window.zefCapturedSound = []; });
  await person.press('Space');
  await Sleep(300);
  await Screenshot(page, 'keyboard-lasers');
  await Sleep(1200);
  const sound = await page.evaluate(() => window.zefCapturedSound);
  await page.evaluate(() => { window.zefCapturedSound = null; });
  for (const line of CheckLaser(sound)) note('ok: ' + line);

  const flightPlace = await Placed(page, 'the flight');
  await FlyIntoACrash(page, (key) => person.press(key));
  Expect(true, 'the crash and the debriefing in 640 x 480');
  const debriefingPlace = await Placed(page, 'the debriefing');
  Expect(samePlace(flightPlace) && samePlace(debriefingPlace),
         `every mode at the same 4:3 size: ${[menuPlace, flightPlace, debriefingPlace].map((p) => `${p.w.toFixed(0)} x ${p.h.toFixed(0)}`).join(', ')}`);
  await Screenshot(page, 'keyboard-debriefing');
  await WaitingForKeys(page, 'the debriefing waiting', 30000);
  await person.press('Enter');
  await Wait(page, () => ZefPage.picture?.width === 320, 'the credits', 5000);
  await Screenshot(page, 'keyboard-credits');
  // Esc during the credits cuts the first screen short; the credits go on.
  await Sleep(1000);
  await person.press('Escape');
  Expect(await page.evaluate(() => ZefPage.state) === 'running', 'Esc during the credits does not end them');
  await Wait(page, () => ZefPage.picture?.width === 320 && ZefPage.state === 'running', 'the credits', 1000);
  Expect(await Eventually(() => AtClosingLine(page), 20000), 'the closing line of the credits');
  // Enter held through the end of the credits, repeating as a keyboard repeats it, and let go once the
  // program has ended: neither the key nor its repeats start the next program.
  await person.holdAcross('Enter', () => page.evaluate(() => ZefPage.state === 'ended'), 30000);
  await Screenshot(page, 'keyboard-end');
  Expect(await page.evaluate(() => ZefPage.state) === 'ended' && !(await AtMenu(page)),
         'Enter held through the end of the credits, its repeats and all, starts no new program: the last screen stays');
  await EndsAndRests(browser, page, 'the credits to their end, with Enter held across it');
  Expect(await page.evaluate(() => !document.getElementById('share').hidden), 'the end offers to share the flight');
  // A lone modifier is no key to go on with.
  await person.press('Shift');
  await Sleep(300);
  Expect(await page.evaluate(() => ZefPage.state) === 'ended', 'Shift alone after the end starts no new program');
  await StartsAnew(page, () => person.click('#monitor'), 'a click after the credits');
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await HeldToItsTasks(page, 'a keyboard player');
  await page.close();
}

// A page of 800 x 600 started with a click, the pilot A of ship B in a flight.
async function IntoAFlight(browser, server) {
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 800, height: 600 }));
  const person = new Person(page, random);
  await person.click('#monitor');
  for (const line of ['1', 'A', 'B']) {
    await WaitingForKeys(page, 'the line editor');
    await person.typeLine(line);
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  page.person = person;
  return page;
}

async function CloseMidFlight(browser, server) {
  const page = await IntoAFlight(browser, server);
  await page.person.press('Space');
  const problems = page.problems;
  await page.close();
  Expect(problems.length === 0, 'closing the page mid-flight leaves no error');
}

// The page inside another site's iframe: a click on the picture gives it the keyboard.
async function InAnIframe(browser, server) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.setContent(`<p>An embedding page</p><iframe src="${server.url}" width="800" height="600"></iframe>`);
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => window.zefStartLineAt !== undefined, { timeout: 5000 });
  Expect(await frame.evaluate(() => document.getElementById('fullscreen').hidden),
         'in an iframe that allows no fullscreen: no Fullscreen button');
  await frame.click('#monitor');
  await frame.waitForFunction(() => ZefPage.waiting, { timeout: 5000 });
  await new Person(page, random).typeLine('2');
  Expect(await Eventually(async () => !(await AtMenu(frame)) && (await Picture(frame)).count([0, 0, 170]) > 1000),
         'in an iframe: a click gives the page the keyboard, and 2 Enter shows the instructions');
  await page.close();
}

// A hidden tab: the program stands still, and goes on where it was without catching up.
async function HiddenTab(browser, server) {
  const page = await IntoAFlight(browser, server);
  await Sleep(500);
  // The asteroid's height on the screen: it falls steadily while the machine runs.
  const rockAt = async () => Centroid(await Picture(page), IsAsteroid, 0, 200, true);
  const before = await page.evaluate(() => performance.now());
  // Where the asteroid was just before the tab was hidden; a frame may catch it between erasing and drawing.
  let hiddenAt = null;
  for (let i = 0; i < 5 && hiddenAt === null; ++i) hiddenAt = await rockAt();
  const other = await browser.newPage();
  await other.bringToFront();
  await Wait(page, () => document.hidden, 'the tab hidden', 3000);
  const picture = (await Picture(page)).bytes;
  await Sleep(3000);
  Expect(Buffer.compare(picture, (await Picture(page)).bytes) === 0, 'a hidden tab: the program stands still');
  await page.bringToFront();
  await Wait(page, () => !document.hidden, 'the tab shown', 3000);
  await other.close();
  const shown = await page.evaluate(() => performance.now());
  let shownAt = null;
  for (let i = 0; i < 5 && shownAt === null; ++i) shownAt = await rockAt();
  await Sleep(400);
  let later = null;
  for (let i = 0; i < 5 && later === null; ++i) later = await rockAt();
  note(`hidden for ${((shown - before) / 1000).toFixed(1)} s; the asteroid at row ${hiddenAt}, ${shownAt}, then ${later}`);
  Expect(hiddenAt !== null && shownAt !== null && later !== null &&
         Math.abs(shownAt - hiddenAt) <= 2 * Math.abs(later - shownAt) + 4,
         'a hidden tab: the flight goes on where it was, without catching up');
  await page.person.press('ArrowLeft');
  Expect(page.problems.length === 0, 'a hidden tab: no console errors: ' + page.problems.join('; '));
  await HeldToItsTasks(page, 'a hidden tab');
  await page.close();
}

// A standard gamepad in the page, window.zefPad, connected from the start with nothing pressed.
function ConnectAPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
  window.zefPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
  navigator.getGamepads = () => [window.zefPad];
}

// A standard gamepad, held by the test. With a keyboard beside it, Start is Enter and B is Esc; a pad
// player alone types the menu's choice and the sign-in on the pad's on-screen keyboard, flies, and
// ends the program with B held across its end.
async function GamepadRun(browser, server) {
  const page = await OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 800, height: 600 });
    await p.evaluateOnNewDocument(ConnectAPad);
  });
  const person = new Person(page, random);
  const hold = (index, pressed) => page.evaluate((i, on) => { window.zefPad.buttons[i].pressed = on; }, index, pressed);
  const button = async (index) => {
    await hold(index, true);
    await Sleep(person.holdMillis());
    await hold(index, false);
    await Sleep(person.gapMillis());
  };
  const kA = 0, kB = 1, kStart = 9, kDown = 13, kLeft = 14, kRight = 15;
  const padKeyboard = () => page.evaluate(() => ZefPage.padKeyboard);
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  await button(kA);
  await Wait(page, () => ZefPage.state === 'running' && ZefPage.waiting, 'the menu', 5000);
  Expect(true, 'gamepad: A starts the program');
  Expect(await Eventually(async () => (await padKeyboard()) === '1'), 'gamepad: the pad that started the program brings up its keyboard at the menu');
  await person.press('2');
  Expect(await Eventually(async () => (await padKeyboard()) === null), 'gamepad: a key typed on the keyboard puts the pad keyboard away');
  await button(kStart);
  Expect(await Eventually(async () => !(await AtMenu(page))), 'gamepad: Start is Enter');
  await WaitingForKeys(page, 'the instructions waiting for a key', 5000);
  await button(kB);
  Expect(await Eventually(() => AtMenu(page)), 'gamepad: B is a key that leaves the instructions');

  // The last key came from the pad: the menu brings up the pad keyboard at once.
  Expect(await Eventually(async () => (await padKeyboard()) === '1'), 'gamepad: the menu brings up the pad keyboard for a pad player');
  await button(kA);
  await button(kStart);
  await Wait(page, () => ZefPage.picture?.width === 320, 'gamepad: the title after 1 typed on the pad', 5000);
  Expect(true, 'gamepad: 1 and Start on the pad keyboard choose a flight');
  for (const line of ['sign-in', 'callsign']) {
    await WaitingForKeys(page, 'the ' + line);
    Expect(await Eventually(async () => (await padKeyboard()) !== null), `gamepad: the pad keyboard at the ${line}`);
    await button(kDown);
    await button(kRight);
    await button(kA);
    await button(kStart);
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  Expect(await padKeyboard() === null, 'gamepad: the pad keyboard goes with the line editor');
  const x0 = await fighterAt(page);
  await button(kLeft);
  Expect(await Eventually(async () => (await fighterAt(page)) < x0 - 1), 'gamepad: the d-pad steers');
  const pads = { Space: kA, ArrowLeft: kLeft, ArrowRight: kRight };
  await FlyIntoACrash(page, (key) => button(pads[key]));
  await WaitingForKeys(page, 'the debriefing waiting', 30000);
  // B is Esc: the first key waiting when the credits begin, it ends the program at once.
  await hold(kB, true);
  await Wait(page, () => ZefPage.state === 'ended', 'gamepad: B at the debriefing ends the program', 5000);
  await Sleep(person.holdMillis());
  await hold(kB, false);
  await EndsAndRests(browser, page, 'gamepad: B held across the end');
  await StartsAnew(page, () => button(kA), 'gamepad: A after the end');
  Expect(page.problems.length === 0, 'gamepad: no console errors: ' + page.problems.join('; '));
  await HeldToItsTasks(page, 'gamepad');
  await page.close();
}

async function TouchRun(browser, server, name, setUp) {
  const page = await OpenPage(browser, server, setUp);
  const person = new Person(page, random);
  Expect(await page.evaluate(() => document.getElementById('touch').classList.contains('shown')), name + ': the touch overlay');
  const overlap = await page.evaluate(() => {
    const c = document.getElementById('monitor').getBoundingClientRect();
    return [...document.querySelectorAll('#touch button')].some((b) => {
      const r = b.getBoundingClientRect();
      return r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
    });
  });
  Expect(!overlap, name + ': the overlay does not cover the picture');
  await person.tap('#monitor');
  await WaitingForKeys(page, 'the menu', 5000);
  Expect(await page.evaluate(() => ZefPage.touching), name + ': the overlay stays at the menu');
  await Wait(page, () => document.activeElement && document.activeElement.id === 'typing', 'the typing field', 2000);
  Expect(true, name + ': the line editor has the on-screen keyboard');

  // 0 and the overlay's Enter: the program ends while the finger is still on Enter.
  await page.keyboard.sendCharacter('0');
  await person.tap('[data-code="Enter"]');
  await EndsAndRests(browser, page, `${name}: 0 and the overlay's Enter`);
  await StartsAnew(page, () => person.tap('#monitor'), `${name}: a touch after the end`);

  // The device's keyboard belongs to the line editor: a wait for any key leaves the buttons free.
  const typingFocused = () => page.evaluate(() => document.activeElement === document.getElementById('typing'));
  await page.keyboard.sendCharacter('2');
  await person.tap('[data-code="Enter"]');
  await Wait(page, () => ZefPage.waiting && document.activeElement !== document.getElementById('typing'),
             `${name}: the instructions without the device's keyboard`, 5000);
  Expect(true, `${name}: the instructions wait for a key without the device's keyboard`);
  await person.tap('[data-code="Space"]');
  Expect(await Eventually(() => AtMenu(page)) && await Eventually(typingFocused), `${name}: back at the menu, the device's keyboard again`);

  await page.keyboard.sendCharacter('1');
  await person.tap('[data-code="Enter"]');
  await Wait(page, () => ZefPage.picture?.width === 320, 'the title', 5000);
  for (const text of ['Ace', 'Two']) {
    await WaitingForKeys(page, 'the sign-in');
    await page.keyboard.sendCharacter(text);
    await person.tap('[data-code="Enter"]');
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  // The program takes a tap as soon as a key: the browser's hold on timers after a touch does not stall it.
  await Dodge(page, (key) => person.tap(`[data-code="${key}"]`));
  const latencies = await SteeringLatencies(page, async () => {
    for (let i = 0; i < 8; ++i) await person.tap(`[data-code="${i % 2 ? 'ArrowRight' : 'ArrowLeft'}"]`);
  });
  note(`${name}: tap to moved fighter ${latencies.map((t) => t.toFixed(0)).join(', ')} ms`);
  Expect(latencies.length === 8 && Math.max(...latencies) <= 50,
         `${name}: every tap steers at once (median ${Median(latencies)?.toFixed(0)} ms, the slowest ${Math.max(...latencies).toFixed(0)} ms)`);
  const dodge = () => Dodge(page, (key) => person.tap(`[data-code="${key}"]`));
  const away = await dodge();
  const x0 = await fighterAt(page);
  await person.tap(`[data-code="${away}"]`, 700);
  await Sleep(300);
  const x1 = await fighterAt(page);
  Expect(x0 !== null && x1 !== null && Math.abs(x1 - x0) > 5, `${name}: the overlay's arrow moves the fighter (${x0} -> ${x1})`);
  // A finger slid off a held arrow lets it go; slid on onto the other arrow, it presses that one.
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2, box.height];
  };
  // Off the arrow away from the asteroid, onto the one towards it.
  const first = await dodge();
  const [lx, ly, size] = await centre(`[data-code="${first}"]`);
  const [rx, ry] = await centre(`[data-code="${first === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft'}"]`);
  await page.touchscreen.touchStart(lx, ly);
  await Sleep(300);
  await page.touchscreen.touchMove(lx, ly - 1.5 * size);
  await Sleep(200);
  const off0 = await fighterAt(page);
  await Sleep(800);
  const off1 = await fighterAt(page);
  await page.touchscreen.touchMove(rx, ry);
  await Sleep(700);
  const onto = await fighterAt(page);
  await Within(page.touchscreen.touchEnd(), 'a finger lifted');
  await Sleep(300);
  note(`${name}: a finger slid off one arrow and onto the other: ${off0} -> ${off1} -> ${onto}`);
  Expect(off0 !== null && off0 === off1, `${name}: an arrow a finger slid off is let go`);
  Expect(onto !== null && Math.abs(onto - off1) > 5, `${name}: an arrow a finger slid onto is pressed`);
  const helpLine = await page.evaluate(() => document.getElementById('help').textContent);
  Expect(/Fire shoots/.test(helpLine), `${name}: the help line speaks of the touch controls`);

  // A shot that misses: a hit's explosion would follow the laser's six tones at once.
  await dodge();
  await page.evaluate(() => { window.zefCapturedSound = []; });
  await person.tap('[data-code="Space"]');
  await Sleep(1200);
  const sound = await page.evaluate(() => window.zefCapturedSound);
  for (const line of CheckLaser(sound)) note(`ok: ${name}: ${line}`);
  await Screenshot(page, name + '-flight');
  Expect(page.problems.length === 0, name + ': no console errors: ' + page.problems.join('; '));
  await HeldToItsTasks(page, name);
  await page.close();
}

// On a slow link (1.5 Mbit/s, 150 ms there and back) the page fetches its files together and says that
// it is loading; a saved mute shows before the first gesture.
async function SlowLinkAndSavedSettings(browser, server) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(() => localStorage.setItem('zefpilot.muted', '1'));
  await page.emulateNetworkConditions({ download: 1.5e6 / 8, upload: 750e3 / 8, latency: 150 });
  const start = Date.now();
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 10000);
  const loading = await page.evaluate(() => document.getElementById('status').textContent);
  await Wait(page, () => typeof Module !== 'undefined' && Module.calledRun, 'the program loaded', 20000);
  const loadedMillis = Date.now() - start;
  const timings = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .map((r) => [r.name.split('/').pop(), { start: r.startTime, end: r.responseEnd }])));
  note(`slow link: the program loaded after ${loadedMillis} ms; page.js ${timings['page.js'].start.toFixed(0)}-` +
       `${timings['page.js'].end.toFixed(0)} ms, zefpilot.js from ${timings['zefpilot.js'].start.toFixed(0)} ms, ` +
       `zefpilot.wasm from ${timings['zefpilot.wasm'].start.toFixed(0)} ms`);
  Expect(/Loading/.test(loading), `slow link: the page says it is loading ("${loading}")`);
  Expect(timings['zefpilot.wasm'].start < timings['page.js'].end && timings['zefpilot.js'].start < timings['page.js'].end,
         'slow link: the program and its code are fetched together with page.js');
  Expect(await page.evaluate(() => document.getElementById('status').textContent) === '', 'slow link: loaded, the loading line goes');
  Expect(await page.evaluate(() => document.getElementById('mute').textContent) === 'Unmute',
         'a saved mute: the button reads Unmute before the first gesture');
  await page.close();
}

const server = await Serve(pageDir);
const browser = await LaunchChromium();
let failed = false;
try {
  await SlowLinkAndSavedSettings(browser, server);
  await AgainAfterACrash(() => KeyboardRun(browser, server));
  await CloseMidFlight(browser, server);
  await GamepadRun(browser, server);
  await InAnIframe(browser, server);
  await HiddenTab(browser, server);
  // A pad lies connected beside the touch screen, untouched.
  await AgainAfterACrash(() => TouchRun(browser, server, 'touch', async (p) => {
    await p.setViewport({ width: 1024, height: 768, hasTouch: true });
    await p.evaluateOnNewDocument(ConnectAPad);
  }));
  await AgainAfterACrash(() => TouchRun(browser, server, 'phone', (p) => p.emulate(KnownDevices['Pixel 5 landscape'])));
  if (symbols) note('ok: ' + CheckSleepStacks(pageDir, symbols));
} catch (e) {
  failed = true;
  note('FAILED: ' + e.message);
  // A sleep through a function Asyncify left out explains whatever went wrong after it.
  if (symbols && !e.sleepStacks) try { CheckSleepStacks(pageDir, symbols); } catch (fault) { note(fault.message); }
  for (const p of await browser.pages()) await p.screenshot({ path: join(artifacts, 'failure-' + Date.now() + '.png') }).catch(() => {});
} finally {
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
  // A frozen tab may keep the browser from closing.
  await Promise.race([browser.close(), Sleep(5000)]);
  browser.process()?.kill('SIGKILL');
  await server.close();
}
process.exit(failed ? 1 : 0);
