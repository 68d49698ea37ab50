// Reading the page as a player sees and hears it: the canvas's pixels and the samples sent to Web Audio.
import { inflateSync } from 'node:zlib';
import { kReadingThePicture, ObserveLongTasks } from './long_tasks.mjs';
import { RecordSleepStacks } from './sleep_stacks.mjs';

export const Sleep = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

// Until `condition` (a function of the page's, given `args`) holds in `page`.
export async function Wait(page, condition, what, timeoutMillis, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: timeoutMillis, polling: 50 }, ...args);
  } catch {
    throw new Error('timed out waiting for ' + what);
  }
}

// The picture the program has handed the canvas, at the screen mode's own size, as RGBA bytes.
// The reading is measured as the test's own work (long_tasks.mjs), not the page's.
export async function Picture(page) {
  const { width, height, data } = await page.evaluate((reading) => {
    const image = ZefPage.picture;
    if (!image) return { width: 0, height: 0, data: '' };
    const begun = performance.now();
    const pixels = image.data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 8192) binary += String.fromCharCode(...pixels.subarray(i, i + 8192));
    const encoded = btoa(binary);
    performance.measure(reading, { start: begun });
    return { width: image.width, height: image.height, data: encoded };
  }, kReadingThePicture);
  const bytes = Buffer.from(data, 'base64');
  return {
    width, height, bytes,
    count([r, g, b]) {
      let n = 0;
      for (let i = 0; i < bytes.length; i += 4) n += bytes[i] === r && bytes[i + 1] === g && bytes[i + 2] === b ? 1 : 0;
      return n;
    },
  };
}

// "Y O U   D I E !" flashing in red after a crash, until Space.
export const CrashMessageShown = (picture) => picture.count([255, 85, 85]) + picture.count([170, 0, 0]) > 40;

// The mean column (or with `rows`, the mean row) of the pixels in rows `top` to `bottom` that `match`
// (r, g, b); null for none.
export function Centroid(picture, match, top, bottom, rows = false) {
  let sum = 0, n = 0;
  for (let y = top; y < Math.min(bottom, picture.height); ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const i = (y * picture.width + x) * 4;
      if (match(picture.bytes[i], picture.bytes[i + 1], picture.bytes[i + 2])) { sum += rows ? y : x; ++n; }
    }
  }
  return n === 0 ? null : sum / n;
}

// The flight's pixels: the asteroid (colour 14, yellow) and the fighter (greys), as `match` of Centroid.
export const IsAsteroid = (r, g, b) => r === 255 && g === 255 && b === 85;
export const IsFighter = (r, g, b) => r === g && g === b && r > 60;

// Flies on until the debriefing shows: Space at "Y O U   D I E !" (after `atCrash`), else the key that
// `aim` names for the picture, pressed by `press` (async), or a moment's wait when it names none.
export async function FlyToTheDebriefing(page, aim, press, seconds, atCrash = async () => {}) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const p = await Picture(page);
    if (p.width === 640) return;
    if (Date.now() > deadline) throw new Error(`no crash within ${seconds} s`);
    if (CrashMessageShown(p)) {
      await atCrash();
      await press('Space');
      continue;
    }
    const key = aim(p);
    if (key) await press(key);
    else await Sleep(50);
  }
}

// Steers `person` under the asteroid and up into it: a crash within seconds. Space at "Y O U   D I E !".
export async function FlyUpIntoTheAsteroid(page, person) {
  const intoIt = (p) => {
    const rock = { x: Centroid(p, IsAsteroid, 0, 200), y: Centroid(p, IsAsteroid, 0, 200, true) };
    const ship = { x: Centroid(p, IsFighter, 20, 200), y: Centroid(p, IsFighter, 20, 200, true) };
    if (rock.x === null || ship.x === null) return null;
    if (Math.abs(rock.x - ship.x) > 4) return rock.x < ship.x ? 'ArrowLeft' : 'ArrowRight';
    return rock.y < ship.y ? 'ArrowUp' : 'ArrowDown';
  };
  await FlyToTheDebriefing(page, intoIt, (key) => person.press(key), 60);
}

// The laser's falling tone: 800 Hz down to 700 Hz in steps of 20, half a clock tick each, one into the
// next with no gap. Returns what it checked; throws at the first thing that is wrong.
export function CheckLaser(chunks) {
  if (!chunks || chunks.length === 0) throw new Error('no sound reached Web Audio');
  const rate = chunks[0].rate;
  // The chunks that follow one another without a break in machine time.
  const samples = [];
  let next = null;
  let start = null;
  for (const chunk of chunks) {
    if (next !== null && Math.abs(chunk.at - next) > 1.5 / rate) break;
    if (start === null) start = chunk.at;
    samples.push(...chunk.samples);
    next = chunk.at + chunk.samples.length / rate;
  }
  const first = samples.findIndex((s) => Math.abs(s) > 0.01);
  if (first < 0) throw new Error('the laser is silent');
  const toneSamples = 0.5 * 65536 / 1193182 * rate;
  const checked = [];
  for (let k = 0; k < 6; ++k) {
    const from = Math.round(first + k * toneSamples), to = Math.round(first + (k + 1) * toneSamples);
    if (to > samples.length) throw new Error(`the laser's sound breaks off in tone ${k + 1}`);
    let crossings = 0, quiet = 0, longestQuiet = 0;
    for (let i = from + 1; i < to; ++i) {
      if ((samples[i] >= 0) !== (samples[i - 1] >= 0)) ++crossings;
      quiet = Math.abs(samples[i]) < 0.02 ? quiet + 1 : 0;
      longestQuiet = Math.max(longestQuiet, quiet);
    }
    const frequency = crossings / 2 / ((to - from) / rate);
    const expected = 800 - 20 * k;
    if (Math.abs(frequency - expected) > expected * 0.05) {
      throw new Error(`laser tone ${k + 1} sounds at ${frequency.toFixed(0)} Hz, not ${expected}`);
    }
    if (longestQuiet > rate * 0.0005) throw new Error(`a gap of ${longestQuiet} samples in laser tone ${k + 1}`);
    checked.push(`laser tone ${k + 1}: ${frequency.toFixed(0)} Hz for ${((to - from) / rate * 1000).toFixed(1)} ms, no gap`);
  }
  // After the sixth tone the speaker falls silent: no more edges at the laser's rate.
  const after = samples.slice(Math.round(first + 6 * toneSamples + rate * 0.01), Math.round(first + 6 * toneSamples + rate * 0.04));
  let edges = 0;
  for (let i = 1; i < after.length; ++i) edges += (after[i] >= 0) !== (after[i - 1] >= 0) ? 1 : 0;
  if (after.length > 0 && edges > 6) throw new Error(`the laser sounds on past six tones (${edges} edges)`);
  checked.push('six tones, then silence');
  return checked;
}

// `promise`, or an error once five seconds have passed without it: a frozen tab answers nothing, not
// even a key event sent to it.
export async function Within(promise, what) {
  let timer;
  const frozen = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page froze: ${what} had no answer within 5 s`)), 5000);
  });
  try {
    return await Promise.race([promise, frozen]);
  } finally {
    clearTimeout(timer);
  }
}

// How long the page takes to answer a script, in milliseconds.
export async function AnswerMillis(page) {
  const start = performance.now();
  await Within(page.evaluate(() => 1), 'a script');
  return performance.now() - start;
}

// The share of one core that the browser's renderer processes use over `millis`. Only processes that
// stand through it count: Chromium starts a spare renderer for the next tab when it likes, and that
// process's own start-up is no work of the page's.
export async function RendererShare(browser, millis) {
  const session = await browser.target().createCDPSession();
  const cpu = async () => new Map((await session.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
  const cpu0 = await cpu();
  const wall0 = performance.now();
  await Sleep(millis);
  const cpu1 = await cpu();
  const seconds = (performance.now() - wall0) / 1000;
  await session.detach();
  let used = 0;
  for (const [id, time] of cpu1) if (cpu0.has(id)) used += time - cpu0.get(id);
  return used / seconds;
}

// A new tab on the page (at `address`, the page's own unless given), its console errors, failed and
// foreign requests collected in `problems`, the stacks of the program's sleeps and the long tasks of its
// main thread recorded; `setUp` (async) prepares the tab before the page loads.
export async function OpenPage(browser, server, setUp, address = server.url) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('requestfailed', (r) => page.problems.push('request failed: ' + r.url() + ' (' + r.failure()?.errorText + ')'));
  page.on('request', (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith('data:')) page.problems.push('foreign request: ' + r.url()); });
  await RecordSleepStacks(page);
  await ObserveLongTasks(page);
  await setUp(page);
  await page.bringToFront();
  await page.goto(address);
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 5000);
  return page;
}

// The menu: a blue box in the text mode.
export async function AtMenu(page) {
  const p = await Picture(page);
  return p.width === 720 && p.count([0, 0, 170]) > 20000;
}

// Milliseconds from each touch or key press to the moment the program hands the canvas a picture with
// the fighter (grey, in rows 150 to 175 of the flight) somewhere else, while `act` (async) plays; 500
// for a press after which it did not move.
export async function SteeringLatencies(page, act) {
  await page.evaluate(() => {
    const times = window.zefSteering = [];
    const kTop = 150, kBottom = 175;
    // The fighter's mean column in RGBA `rows` of `width` pixels, the first of them row `first`.
    const fighterIn = (rows, width, first) => {
      let sum = 0, n = 0;
      for (let i = (kTop - first) * width * 4; i < (kBottom - first) * width * 4; i += 4) {
        if (rows[i] === rows[i + 1] && rows[i + 1] === rows[i + 2] && rows[i] > 60) { sum += (i / 4) % width; ++n; }
      }
      return n === 0 ? null : sum / n;
    };
    let press = null;
    const pressed = (e) => {
      if (e.type === 'keydown' && e.repeat) return;
      if (press) times.push(500);
      const picture = ZefPage.picture;
      press = { at: performance.now(), picture, from: fighterIn(picture.data, picture.width, 0) };
    };
    window.addEventListener('pointerdown', pressed, true);
    window.addEventListener('keydown', pressed, true);
    const present = ZefPage.present;
    ZefPage.present = (...args) => {
      present(...args);
      const now = ZefPage.picture;
      if (press && now.width === press.picture.width && now.height === press.picture.height) {
        const at = fighterIn(now.data, now.width, 0);
        if (press.from !== null && at !== null && Math.abs(at - press.from) >= 2) {
          times.push(performance.now() - press.at);
          press = null;
        }
      }
    };
  });
  await act();
  await Sleep(600);
  return page.evaluate(() => window.zefSteering);
}

export const Median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The RGB pixels of a PNG the native program wrote (8 bits a channel or an index of its palette: RGB,
// RGBA or indexed, not interlaced), as RGBA bytes, to be compared with the page's picture.
export function DecodePng(file) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  let palette = null;  // an indexed image's colours, three bytes each
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 3: 1, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('a PNG of a kind this reader does not read');
    }
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      rows[y * stride + x] = (value + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const rgb = channels === 1 ? palette.subarray(rows[i] * 3) : rows.subarray(i * channels);
    rgba[i * 4] = rgb[0];
    rgba[i * 4 + 1] = rgb[1];
    rgba[i * 4 + 2] = rgb[2];
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, bytes: rgba };
}

// Whether two pictures are the same, pixel for pixel.
export const SamePicture = (a, b) => a.width === b.width && a.height === b.height && a.bytes.equals(b.bytes);

// Whether two pictures show the same screen but for the cursor, which blinks by the wall clock: they
// differ at most within one cell of the mode's text grid.
export function SameButTheCursor(a, b) {
  if (a.width !== b.width || a.height !== b.height) return false;
  const cellW = a.width / (a.width === 320 ? 40 : 80);
  const cellH = a.height / (a.height === 480 ? 30 : 25);
  let cell = null;
  for (let i = 0; i < a.bytes.length; i += 4) {
    if (a.bytes[i] === b.bytes[i] && a.bytes[i + 1] === b.bytes[i + 1] && a.bytes[i + 2] === b.bytes[i + 2]) continue;
    const pixel = i / 4;
    const here = Math.floor(pixel / a.width / cellH) * 1000 + Math.floor((pixel % a.width) / cellW);
    if (cell === null) cell = here; else if (cell !== here) return false;
  }
  return true;
}

// A screen that stands, in each phase of its blinking cursor (which runs by the wall clock): every
// distinct picture over a little more than a second.
export async function Phases(page) {
  const pictures = [];
  for (let i = 0; i < 12; ++i) {
    const p = await Picture(page);
    if (!pictures.some((q) => SamePicture(p, q))) pictures.push(p);
    await Sleep(100);
  }
  return pictures;
}

// Whether the page's `picture` shows the screen the native program wrote (`png` decoded, `json` its
// screen.json), but for what blinks by the wall clock: in the text mode the cursor's cell and the cells
// of blinking characters, whose phase the two need not share.
export function SameScreen(picture, png, json) {
  if (picture.width !== png.width || picture.height !== png.height) return false;
  const text = json.mode.startsWith('Text');
  const cellW = picture.width / 80, cellH = picture.height / 25;
  const blinks = (row, col) => text && ((row === json.cursor.row - 1 && col === json.cursor.col - 1) ||
                                        json.blink?.[row]?.[col] === '1');
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      if (blinks(Math.floor(y / cellH), Math.floor(x / cellW))) continue;
      const i = (y * picture.width + x) * 4;
      if (picture.bytes[i] !== png.bytes[i] || picture.bytes[i + 1] !== png.bytes[i + 1] || picture.bytes[i + 2] !== png.bytes[i + 2]) return false;
    }
  }
  return true;
}
