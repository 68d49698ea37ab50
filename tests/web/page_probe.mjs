// Reading the page as a player sees and hears it: the canvas's pixels and the samples sent to Web Audio.

export const Sleep = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

export async function Wait(page, condition, what, timeoutMillis) {
  try {
    await page.waitForFunction(condition, { timeout: timeoutMillis, polling: 50 });
  } catch {
    throw new Error('timed out waiting for ' + what);
  }
}

// The picture the program has handed the canvas, at the screen mode's own size, as RGBA bytes.
export async function Picture(page) {
  const { width, height, data } = await page.evaluate(() => {
    const image = ZefPage.picture;
    if (!image) return { width: 0, height: 0, data: '' };
    const pixels = image.data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 8192) binary += String.fromCharCode(...pixels.subarray(i, i + 8192));
    return { width: image.width, height: image.height, data: btoa(binary) };
  });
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

// The share of one core that the browser's renderer processes use over `millis`.
export async function RendererShare(browser, millis) {
  const session = await browser.target().createCDPSession();
  const cpu = async () => (await session.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  const cpu0 = await cpu();
  const wall0 = performance.now();
  await Sleep(millis);
  const share = (await cpu() - cpu0) / ((performance.now() - wall0) / 1000);
  await session.detach();
  return share;
}

// A new tab on the page, its console errors, failed and foreign requests collected in `problems`;
// `setUp` (async) prepares the tab before the page loads.
export async function OpenPage(browser, server, setUp) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('requestfailed', (r) => page.problems.push('request failed: ' + r.url()));
  page.on('request', (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith('data:')) page.problems.push('foreign request: ' + r.url()); });
  await setUp(page);
  await page.bringToFront();
  await page.goto(server.url);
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
