// The page in Debian's chromium, played as a person plays it: real key events, taps and clicks, the
// picture read back from the canvas and the sound from what the page hands Web Audio.
// Usage: node test_page.mjs PAGE_DIR ARTIFACT_DIR. On failure the screenshots and a log stay there.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { KnownDevices } from 'puppeteer-core';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { CheckLaser, Wait, Sleep, Picture, Centroid, Tap } from './page_probe.mjs';

const [pageDir, artifacts] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
const kYellow = [255, 255, 85];  // the asteroid, colour 14

async function Open(browser, server, setUp) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('requestfailed', (r) => page.problems.push('request failed: ' + r.url()));
  page.on('request', (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith('data:')) page.problems.push('foreign request: ' + r.url()); });
  await setUp(page);
  await page.goto(server.url);
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 5000);
  return page;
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

async function PressKey(page, key, holdMillis = 60) {
  await page.keyboard.down(key);
  await Sleep(holdMillis);
  await page.keyboard.up(key);
}

async function TypeLine(page, text) {
  await Wait(page, () => ZefPage.waiting, 'the program waiting for keys', 15000);
  for (const c of text) await PressKey(page, c, 30);
  await PressKey(page, 'Enter');
}

// The menu is a blue box in the text mode.
async function AtMenu(page) {
  const p = await Picture(page);
  return p.width === 720 && p.count([0, 0, 170]) > 20000;
}

async function KeyboardRun(browser, server) {
  const page = await Open(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }));
  await Screenshot(page, 'keyboard-start');
  Expect(await page.evaluate(() => ZefPage.state) === 'idle', 'the start line before any gesture');
  await page.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu', 5000);
  Expect(await Eventually(() => AtMenu(page)), 'the menu after the start gesture');
  await TypeLine(page, '2');
  Expect(await Eventually(async () => !(await AtMenu(page)) && (await Picture(page)).count([0, 0, 170]) > 1000),
         'the instructions after 2 Enter');
  await Screenshot(page, 'keyboard-instructions');
  await Wait(page, () => ZefPage.waiting, 'the instructions waiting for a key', 5000);
  await PressKey(page, 'Space');
  Expect(await Eventually(() => AtMenu(page)), 'the menu again after a key');

  await TypeLine(page, '1');
  await Wait(page, () => document.getElementById('screen').width === 320, 'the title in 320 x 200', 5000);
  await Screenshot(page, 'keyboard-title');
  await TypeLine(page, 'Maverick');
  await TypeLine(page, 'Red Five');
  const fighterAt = async () => Centroid(await Picture(page), (r, g, b) => r === g && g === b && r > 60, 140, 200);
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  await Sleep(300);
  const x0 = await fighterAt();
  await PressKey(page, 'ArrowLeft');
  await Sleep(300);
  const x1 = await fighterAt();
  await PressKey(page, 'ArrowRight', 900);
  await Sleep(300);
  const x2 = await fighterAt();
  note(`fighter x: ${x0} -> ${x1} -> ${x2}`);
  Expect(x1 < x0 - 1 && x2 > x1 + 5, 'the arrow keys move the fighter');

  await page.evaluate(() => { window.zefCapturedSound = []; });
  await PressKey(page, 'Space');
  await Sleep(300);
  await Screenshot(page, 'keyboard-lasers');
  await Sleep(1200);
  const sound = await page.evaluate(() => window.zefCapturedSound);
  await page.evaluate(() => { window.zefCapturedSound = null; });
  for (const line of CheckLaser(sound)) note('ok: ' + line);

  // Sit under the asteroids until one strikes.
  const deadline = Date.now() + 90000;
  for (;;) {
    const p = await Picture(page);
    if (p.width === 640) break;
    if (Date.now() > deadline) throw new Error('no crash within 90 s');
    // After the crash "Y O U   D I E !" flashes in red until Space.
    if (p.count([255, 85, 85]) + p.count([170, 0, 0]) > 40) {
      await Screenshot(page, 'keyboard-crash');
      await PressKey(page, 'Space');
      continue;
    }
    const rock = Centroid(p, (r, g, b) => r === kYellow[0] && g === kYellow[1] && b === kYellow[2], 0, 150);
    const ship = Centroid(p, (r, g, b) => r === g && g === b && r > 60, 140, 200);
    if (rock !== null && ship !== null && Math.abs(rock - ship) > 4) await PressKey(page, rock < ship ? 'ArrowLeft' : 'ArrowRight', 40);
    await Sleep(60);
  }
  await Wait(page, () => document.getElementById('screen').height === 480, 'the debriefing', 10000);
  Expect(true, 'the crash and the debriefing in 640 x 480');
  await Screenshot(page, 'keyboard-debriefing');
  await Wait(page, () => ZefPage.waiting, 'the debriefing waiting', 30000);
  await PressKey(page, 'Enter');
  await Wait(page, () => document.getElementById('screen').width === 320, 'the credits', 5000);
  await Screenshot(page, 'keyboard-credits');
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the program', 120000);
  Expect(true, 'the credits and the end');
  await Screenshot(page, 'keyboard-end');
  await PressKey(page, 'Space');
  await Wait(page, () => ZefPage.state === 'running' && ZefPage.waiting, 'a new program', 5000);
  Expect(await Eventually(() => AtMenu(page)), 'a key after the end starts a new program');
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await page.close();
}

// A page of 800 x 600 started with a click, the pilot A of ship B in a flight.
async function IntoAFlight(browser, server) {
  const page = await Open(browser, server, (p) => p.setViewport({ width: 800, height: 600 }));
  await page.click('#monitor');
  await TypeLine(page, '1');
  await TypeLine(page, 'A');
  await TypeLine(page, 'B');
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  return page;
}

async function CloseMidFlight(browser, server) {
  const page = await IntoAFlight(browser, server);
  await PressKey(page, 'Space');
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
  await frame.click('#monitor');
  await frame.waitForFunction(() => ZefPage.waiting, { timeout: 5000 });
  await PressKey(page, '2');
  await PressKey(page, 'Enter');
  Expect(await Eventually(async () => !(await AtMenu(frame)) && (await Picture(frame)).count([0, 0, 170]) > 1000),
         'in an iframe: a click gives the page the keyboard, and 2 Enter shows the instructions');
  await page.close();
}

// A hidden tab: the program stands still, and goes on where it was without catching up.
async function HiddenTab(browser, server) {
  const page = await IntoAFlight(browser, server);
  await Sleep(500);
  // The asteroid's height on the screen: it falls steadily while the machine runs.
  const rockAt = async () => Centroid(await Picture(page), (r, g, b) => r === 255 && g === 255 && b === 85, 0, 200, true);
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
  await PressKey(page, 'ArrowLeft');
  Expect(page.problems.length === 0, 'a hidden tab: no console errors: ' + page.problems.join('; '));
  await page.close();
}

// A standard gamepad, held by the test: A starts the program, Start is Enter, B is Esc.
async function GamepadRun(browser, server) {
  const page = await Open(browser, server, async (p) => {
    await p.setViewport({ width: 800, height: 600 });
    await p.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.zefPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.zefPad];
    });
  });
  const button = async (index, pressed) => {
    await page.evaluate((i, on) => { window.zefPad.buttons[i].pressed = on; }, index, pressed);
    await Sleep(100);
  };
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  await button(0, true);
  await button(0, false);
  await Wait(page, () => ZefPage.state === 'running' && ZefPage.waiting, 'the menu', 5000);
  Expect(true, 'gamepad: A starts the program');
  await PressKey(page, '2');
  await button(9, true);
  await button(9, false);
  Expect(await Eventually(async () => !(await AtMenu(page))), 'gamepad: Start is Enter');
  await Sleep(300);
  await button(1, true);
  await button(1, false);
  Expect(await Eventually(() => AtMenu(page)), 'gamepad: B is a key that leaves the instructions');
  Expect(page.problems.length === 0, 'gamepad: no console errors: ' + page.problems.join('; '));
  await page.close();
}

async function TouchRun(browser, server, name, setUp) {
  const page = await Open(browser, server, setUp);
  Expect(await page.evaluate(() => document.getElementById('touch').classList.contains('shown')), name + ': the touch overlay');
  const overlap = await page.evaluate(() => {
    const c = document.getElementById('monitor').getBoundingClientRect();
    return [...document.querySelectorAll('#touch button')].some((b) => {
      const r = b.getBoundingClientRect();
      return r.left < c.right && r.right > c.left && r.top < c.bottom && r.bottom > c.top;
    });
  });
  Expect(!overlap, name + ': the overlay does not cover the picture');
  await Tap(page, '#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu', 5000);
  await Wait(page, () => document.activeElement && document.activeElement.id === 'typing', 'the typing field', 2000);
  Expect(true, name + ': the line editor has the on-screen keyboard');
  await page.keyboard.sendCharacter('1');
  await Tap(page, '[data-code="Enter"]');
  await Wait(page, () => document.getElementById('screen').width === 320, 'the title', 5000);
  for (const text of ['Ace', 'Two']) {
    await Wait(page, () => ZefPage.waiting, 'the sign-in', 15000);
    await page.keyboard.sendCharacter(text);
    await Tap(page, '[data-code="Enter"]');
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  await Sleep(300);
  const at = async () => Centroid(await Picture(page), (r, g, b) => r === g && g === b && r > 60, 140, 200);
  const x0 = await at();
  await Tap(page, '[data-code="ArrowLeft"]', 700);
  await Sleep(300);
  const x1 = await at();
  Expect(x1 < x0 - 5, `${name}: the overlay's arrow moves the fighter (${x0} -> ${x1})`);
  await page.evaluate(() => { window.zefCapturedSound = []; });
  await Tap(page, '[data-code="Space"]');
  await Sleep(1200);
  const sound = await page.evaluate(() => window.zefCapturedSound);
  for (const line of CheckLaser(sound)) note(`ok: ${name}: ${line}`);
  await Screenshot(page, name + '-flight');
  Expect(page.problems.length === 0, name + ': no console errors: ' + page.problems.join('; '));
  await page.close();
}

const server = await Serve(pageDir);
const browser = await LaunchChromium();
let failed = false;
try {
  await KeyboardRun(browser, server);
  await CloseMidFlight(browser, server);
  await GamepadRun(browser, server);
  await InAnIframe(browser, server);
  await HiddenTab(browser, server);
  await TouchRun(browser, server, 'touch', (p) => p.setViewport({ width: 1024, height: 768, hasTouch: true }));
  await TouchRun(browser, server, 'phone', (p) => p.emulate(KnownDevices['Pixel 5 landscape']));
} catch (e) {
  failed = true;
  note('FAILED: ' + e.message);
  for (const p of await browser.pages()) await p.screenshot({ path: join(artifacts, 'failure-' + Date.now() + '.png') }).catch(() => {});
} finally {
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
