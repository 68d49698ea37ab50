// What players of the page met, each met again as they met it, in Debian's chromium: a click on a
// slow link before the program has loaded, the page on a slow link with its files compressed, replays
// watched at 4x and 8x, a phone 390 pixels wide, quitting at the menu, an iframe that forbids
// fullscreen, a pad player's keyboard, Watch in the hall of fame at the menu and in a flight, the
// laser's sound from the key to the ear (the gaps counted in what the audio clock renders), and a hall
// of fame's file that is too big or gives a flight twice. Each case is met on its own: one that fails
// is said, and the others are met all the same.
// Usage: node test_mended.mjs PAGE_DIR ARTIFACT_DIR NATIVE_ZEFPILOT RECORD_SCRIPT [SEED].
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { KnownDevices } from 'puppeteer-core';
import { InstallAudioTap, Sounds } from './audio_tap.mjs';
import { LaunchChromium } from './browser.mjs';
import { AtMenu, Median, OpenPage, Sleep, Wait } from './page_probe.mjs';
import { Person, Random } from './person.mjs';
import { LinkOf, RecordingOf } from './recording.mjs';
import { Serve } from './serve.mjs';

const [pageDir, artifacts, native, recordScript, seedText] = process.argv.slice(2);
const seed = seedText ? Number(seedText) : Math.floor(Math.random() * 2 ** 31);
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
note(`seed ${seed} (node test_mended.mjs PAGE_DIR ARTIFACT_DIR NATIVE RECORD_SCRIPT ${seed} plays the same timings)`);
const random = Random(seed);

function Expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
  note('ok: ' + what);
}
const Text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);

// The won flight of scripts/win.zs, recorded as a person's flight is: its file, and its length.
const won = RecordingOf(recordScript, 'scripts/win.zs', artifacts);
const kPilot = 'Maverick', kCallsign = 'Red Five', kScore = 2000;

// A link, cable or phone of 1.5 Mbit/s with 150 ms there and back.
const Throttle = (page) => page.emulateNetworkConditions({ download: 1.5e6 / 8, upload: 750e3 / 8, latency: 150 });

// The first moment, counted from the navigation, at which the program waits at its menu.
function NoteTheMenu() {
  const look = () => {
    if (window.ZefPage?.state === 'running' && ZefPage.waiting) window.zefMenuAt = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// A person on a slow link clicks while the page says it is loading: the program starts once it has
// loaded, with no second click. `compressed`: the server sends the files compressed.
async function SlowLink(browser, compressed, menuWithinMillis) {
  const server = await Serve(pageDir, {}, { compressed });
  const how = compressed ? 'compressed' : 'as they are';
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(NoteTheMenu);
  await Throttle(page);
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 10000);
  // A person reads "Loading" a moment: by then the program's script has come, its code not yet.
  await Wait(page, () => performance.getEntriesByType('resource').some((r) => r.name.endsWith('/zefpilot.js') && r.responseEnd > 0),
             'the program\'s script', 10000);
  await Sleep(100);
  const early = await page.evaluate(() => !ZefPage.loaded);
  await new Person(page, random).click('#monitor');
  await Wait(page, () => window.zefMenuAt !== undefined, `the menu after one click, files ${how}`, 30000);
  const { startLine, menu } = await page.evaluate(() => ({ startLine: window.zefStartLineAt, menu: window.zefMenuAt }));
  const sent = server.served.reduce((sum, r) => sum + r.bytes, 0);
  note(`slow link, files ${how} (${(sent / 1024).toFixed(0)} KB, ${[...new Set(server.served.map((r) => r.encoding ?? 'none'))].join(', ')}): ` +
       `the start line at ${startLine.toFixed(0)} ms, the menu at ${menu.toFixed(0)} ms`);
  Expect(early && await AtMenu(page), `slow link, files ${how}: a click before the program had loaded starts it once loaded`);
  Expect(problems.length === 0, `slow link, files ${how}: no errors: ${problems.join('; ')}`);
  // The page is light enough once the build writes its files compressed as it ships them (.br beside
  // each); gzipped on the way, a page of the weight before is not.
  if (menuWithinMillis && existsSync(join(pageDir, 'zefpilot.wasm.br'))) {
    Expect(menu <= menuWithinMillis, `slow link, files ${how}: the menu stands ${menu.toFixed(0)} ms after the navigation (at most ${menuWithinMillis})`);
  } else if (menuWithinMillis) {
    note(`slow link, files ${how}: the build writes no compressed files yet; the menu stood at ${menu.toFixed(0)} ms (at most ${menuWithinMillis} once it does)`);
  }
  await page.close();
  await server.close();
}

// When the replay began and ended, and when the rate was chosen, on the page's clock.
async function TimeTheReplay(page) {
  await page.evaluate(() => {
    const { programBegan, programEnded } = ZefPage;
    ZefPage.programBegan = (...args) => { window.zefBeganAt = performance.now(); programBegan(...args); };
    ZefPage.programEnded = (...args) => { window.zefEndedAt = performance.now(); programEnded(...args); };
    for (const b of document.querySelectorAll('[data-rate]')) {
      b.addEventListener('click', () => { window.zefRateAt = performance.now(); }, true);
    }
  });
}
// The replay after the rate was chosen takes the rest of the flight's time over the rate, within 5 %.
async function ExpectTheRate(page, rate, what) {
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the replay', 120000);
  const { began, ended, at } = await page.evaluate(() => ({ began: window.zefBeganAt, ended: window.zefEndedAt, at: window.zefRateAt }));
  const rest = won.seconds - (at - began) / 1000;
  const took = (ended - at) / 1000;
  Expect(Math.abs(took / (rest / rate) - 1) <= 0.05,
         `${what}: the replay at ${rate}x takes ${took.toFixed(2)} s for the ${rest.toFixed(2)} s left of the flight (${(rest / rate).toFixed(2)} s within 5 %)`);
}

async function ReplayAt4x(browser, server) {
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }), LinkOf(native, won.file, server.url));
  await Wait(page, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the replay link read', 10000);
  await TimeTheReplay(page);
  const person = new Person(page, random);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.replaying, 'the replay', 5000);
  await person.click('[data-rate="4"]');
  await ExpectTheRate(page, 4, 'desktop');
  await page.close();
}

// Every control of the bars on the screen: none off its edges. Gives what it found wrong.
async function OffScreen(page, what) {
  const off = await page.evaluate(() => [...document.querySelectorAll('#bar > *, #replaybar > *')]
    .filter((e) => e.getClientRects().length > 0).map((e) => ({ e: e.id || e.textContent.trim(), r: e.getBoundingClientRect() }))
    .filter(({ r }) => r.left < 0 || r.top < 0 || r.right > window.innerWidth || r.bottom > window.innerHeight)
    .map(({ e, r }) => `${e} at x ${r.left.toFixed(0)}..${r.right.toFixed(0)}, y ${r.top.toFixed(0)}..${r.bottom.toFixed(0)}`));
  if (off.length > 0) return [`390 px phone, ${what}: controls off the screen: ${off.join('; ')}`];
  note(`ok: 390 px phone, ${what}: every control of the bars on the screen`);
  return [];
}

// A phone of 390 pixels: the replay's bar, then the page's bar with Share, then with its link field.
async function NarrowPhone(browser, server) {
  const page = await OpenPage(browser, server, (p) => p.emulate(KnownDevices['iPhone 12']), LinkOf(native, won.file, server.url));
  await Wait(page, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the replay link read', 10000);
  await TimeTheReplay(page);
  const person = new Person(page, random);
  await person.tap('#monitor');
  await Wait(page, () => ZefPage.replaying, 'the replay', 5000);
  const off = await OffScreen(page, 'a replay');
  await person.tap('[data-rate="8"]');
  await ExpectTheRate(page, 8, '390 px phone');
  await Wait(page, () => !document.getElementById('share').hidden, 'Share at the end of the replay', 5000);
  off.push(...await OffScreen(page, 'the replay ended, with Share'));
  await person.tap('#share');
  await Wait(page, () => !document.getElementById('link').hidden, 'the link field', 5000);
  off.push(...await OffScreen(page, 'Share\'s link field shown'));
  await page.screenshot({ path: join(artifacts, 'phone.png') });
  await page.close();
  Expect(off.length === 0, off.length > 0 ? off.join('; ') : '390 px phone: every control of the bars stays on the screen');
}

// Quit at the menu: no flight was flown, and none is offered to share; the help line speaks of what
// works here, fullscreen by a double click included.
async function QuitAtTheMenu(browser, server) {
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }));
  const person = new Person(page, random);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu', 5000);
  await person.typeLine('0');
  await Wait(page, () => ZefPage.state === 'ended', 'the farewell', 10000);
  await Sleep(300);
  Expect(await page.$eval('#share', (b) => b.hidden), 'quit at the menu: no "Share this flight", no flight having been flown');
  Expect(/double click for fullscreen/.test(await Text(page, 'help')), 'a page that may go fullscreen: the help line says how');
  await page.close();
}

// In an iframe that forbids fullscreen, the help line offers none.
async function IframeWithoutFullscreen(browser, server) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.setContent(`<iframe src="${server.url}" width="800" height="600"></iframe>`);
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => window.ZefPage?.loaded, { timeout: 10000 });
  const help = await frame.evaluate(() => document.getElementById('help').textContent);
  Expect(!/fullscreen|double click/i.test(help), `an iframe that forbids fullscreen: the help line offers none ("${help}")`);
  await page.close();
}

// The hall of fame of this browser, holding the won flight.
const HallHolding = (fragment) => `# ZEF Pilot hall of fame 1\n${kScore}\t2026-01-02 12:00\t${kPilot}\t${kCallsign}\t${fragment}\n`;
const Fragment = (link) => link.slice(link.indexOf('#'));

// The laser's sound, key by key: from the key to the moment the device plays its first sample (by the
// audio clock's own output timestamps), and the gaps in what it plays that the program's sound has not.
async function Shots(page, person, shots) {
  await page.evaluate(() => {
    window.zefCapturedSound = [];
    window.zefHeardFrom = zefAudio.currentTime * zefAudio.sampleRate;
    window.zefKeys = [];
    window.addEventListener('keydown', (e) => {
      if (e.code === 'Space' && !e.repeat) zefKeys.push({ at: performance.now(), stamp: zefAudio.getOutputTimestamp(), frame: zefAudio.currentTime * zefAudio.sampleRate });
    }, true);
  });
  for (let i = 0; i < shots; ++i) {
    await person.press('Space');
    await Sleep(300);
  }
  await Sleep(1000);  // the last sound to its end
  const heard = await page.evaluate(() => ({
    rate: zefAudio.sampleRate, outputLatency: zefAudio.outputLatency, baseLatency: zefAudio.baseLatency, keys: zefKeys,
    blocks: zefHeard.filter((b) => b.frame >= zefHeardFrom).map((b) => ({ frame: b.frame, samples: Array.from(b.samples) })),
    sent: zefCapturedSound.map((c) => ({ at: c.at, length: c.samples.length, sentAt: c.sentAt, ahead: c.ahead, late: c.late,
                                         due: c.due, lead: c.lead })),
  }));
  // What the program sent as one sound, without a silence of half a millisecond or more, is heard so.
  const quiet = Math.round(heard.rate * 0.0005);
  const sounds = Sounds(heard.blocks, quiet);
  const runs = [];
  for (const c of heard.sent) {
    const last = runs.at(-1);
    if (!last || c.at - last.end >= quiet / heard.rate) runs.push({ at: c.at, end: c.at, chunks: [] });
    runs.at(-1).end = c.at + c.length / heard.rate;
    runs.at(-1).chunks.push(c);
  }
  const sent = runs.length;
  if (sounds.length !== sent) {
    // Where the sound broke: what was heard, and what was sent, each in its own clock's seconds.
    note('heard: ' + sounds.map((h) => `${(h.frame / heard.rate).toFixed(4)}+${(h.length / heard.rate * 1000).toFixed(1)}ms`).join(' '));
    note('sent: ' + runs.map((r) => `${r.at.toFixed(4)}+${((r.end - r.at) * 1000).toFixed(1)}ms[${r.chunks.map((c) => `${c.length}${c.late ? ' late' : ''}`).join(',')}]`).join(' '));
  }
  const latencies = [];
  for (const key of heard.keys) {
    const sound = sounds.find((s) => s.frame > key.frame);
    if (sound) latencies.push(key.stamp.performanceTime + (sound.frame / heard.rate - key.stamp.contextTime) * 1000 - key.at);
  }
  // As make bench counts it: the time the page schedules a sound for, beside the device's latency.
  const scheduled = heard.keys.map((k) => heard.sent.find((c) => c.sentAt > k.at)).filter(Boolean)
    .map((c, i) => c.sentAt - heard.keys[i].at + (c.ahead + heard.outputLatency) * 1000);
  // The gaps where one buffer the page scheduled meets the next: the page's, unless the machine stalled
  // there for longer than the sound's lead (the browser, or a machine too busy to give the page its
  // thread). A hole inside one buffer is none of the page's scheduling: the browser rendered it so.
  // Each sound sent is heard in order, as one piece or as pieces with holes between them.
  let gaps = 0, within = 0;
  for (let r = 0, p = 0; r < runs.length && p < sounds.length; ++r) {
    const start = sounds[p].frame;
    // Where each of the run's buffers ends, in frames of the audio clock (a buffer cut short by the next
    // ends where that one begins).
    const ends = runs[r].chunks.map((c, k, all) => start + Math.round(((all[k + 1]?.at ?? c.at + c.length / heard.rate) - runs[r].at) * heard.rate));
    for (++p; p < sounds.length && sounds[p].frame < ends.at(-1); ++p) {
      const hole = sounds[p - 1].frame + sounds[p - 1].length;
      if (ends.some((end) => Math.abs(hole - end) <= 128)) ++gaps; else ++within;
    }
  }
  const stalled = heard.sent.filter((c) => c.late && c.due < -c.lead).length;
  note(`the laser's sound: ${sent} sounds sent, ${sounds.length} heard; from the key to the ear ${Median(latencies)?.toFixed(1)} ms ` +
       `(median of ${latencies.length}, the longest ${Math.max(...latencies).toFixed(1)}); scheduled, as make bench counts, ` +
       `${Median(scheduled)?.toFixed(1)} ms (the longest ${Math.max(...scheduled).toFixed(1)}); the device's latency ` +
       `${(heard.outputLatency * 1000).toFixed(0)} + ${(heard.baseLatency * 1000).toFixed(0)} ms; ${gaps} gaps between buffers, ` +
       `${stalled} after a stall longer than the lead; ${within} holes inside a buffer`);
  Expect(latencies.length === shots && gaps <= stalled,
         `the laser's sound, ${shots} shots: no gap between two buffers but after a stall of the machine (${gaps} gaps, ${stalled} stalls)`);
}

// Watch in the hall of fame at the menu: the replay takes the place of the program waiting there. In a
// flight under way it does not.
async function Watch(browser, server) {
  const fragment = Fragment(LinkOf(native, won.file, server.url));
  const page = await OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 1100, height: 800 });
    await p.evaluateOnNewDocument((hall) => localStorage.setItem('zefpilot.hall', hall), HallHolding(fragment));
  });
  const person = new Person(page, random);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu', 5000);
  await person.click('#hallbutton');
  await Wait(page, () => document.querySelector('#hallrows button') !== null, 'the hall\'s rows', 5000);
  await person.click('#hallrows button');  // the first flight's Watch
  await Wait(page, () => ZefPage.replaying, 'Watch at the menu', 5000).catch(() => {});
  Expect(await page.evaluate(() => ZefPage.replaying), `Watch in the hall at the menu plays the replay ("${await Text(page, 'hallnote')}")`);
  await person.press('Escape');
  await Wait(page, () => ZefPage.state === 'ended', 'the replay left', 5000);
  await person.click('#monitor');
  for (const line of ['1', 'A', 'B']) {
    await Wait(page, () => ZefPage.waiting, 'the line editor', 15000);
    await person.typeLine(line);
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  await person.click('#hallrows button');
  await Sleep(500);
  Expect(!await page.evaluate(() => ZefPage.replaying) && /Finish your flight/.test(await Text(page, 'hallnote')),
         'Watch in a flight under way: the flight goes on, the page says why');
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await page.close();
}

// A flight's laser, shot after shot.
async function Laser(browser, server) {
  const page = await OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 1024, height: 768 });
    await p.evaluateOnNewDocument(InstallAudioTap);
  });
  const person = new Person(page, random);
  await person.click('#monitor');
  for (const line of ['1', 'A', 'B']) {
    await Wait(page, () => ZefPage.waiting, 'the line editor', 15000);
    await person.typeLine(line);
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  await Shots(page, person, 10);
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await page.close();
}

// A pad player at the menu: the pad's keyboard over the lower part of the picture, as the window
// draws it (the VGA's light blue under the key highlighted), not a look of the page's own.
async function PadKeyboard(browser, server) {
  const page = await OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 1024, height: 768 });
    await p.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.zefPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.zefPad];
    });
  });
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  const person = new Person(page, random);
  await page.evaluate(() => { window.zefPad.buttons[0].pressed = true; });
  await Sleep(person.holdMillis());
  await page.evaluate(() => { window.zefPad.buttons[0].pressed = false; });
  await Wait(page, () => ZefPage.padKeyboard === '1', 'the pad\'s keyboard at the menu', 5000);
  await Sleep(100);
  const shown = await page.evaluate(() => {
    const keys = document.getElementById('padkeys');
    const box = keys.getBoundingClientRect();
    const picture = document.getElementById('screen').getBoundingClientRect();
    if (!(keys instanceof HTMLCanvasElement)) return { within: false, blue: 0 };
    const pixels = keys.getContext('2d').getImageData(0, 0, keys.width, keys.height).data;
    let blue = 0;
    for (let i = 0; i < pixels.length; i += 4) blue += pixels[i] === 85 && pixels[i + 1] === 85 && pixels[i + 2] === 255 ? 1 : 0;
    return { within: box.left >= picture.left && box.right <= picture.right && box.bottom <= picture.bottom && box.top > picture.top + picture.height / 2,
             blue, width: keys.width, cssWidth: box.width, dpr: devicePixelRatio };
  });
  Expect(shown.within && shown.blue > 100 && Math.abs(shown.width - shown.cssWidth * shown.dpr) < 1,
         `a pad player at the menu: the pad's keyboard over the lower part of the picture in the window's pixels (${shown.blue} of the VGA's light blue under the key highlighted)`);
  await page.close();
}

// A file too big to be a hall of fame is refused before it is read, without a stall; a file that gives
// a flight twice says so, and checks it once.
async function ImportABigFile(browser, server) {
  const fragment = Fragment(LinkOf(native, won.file, server.url));
  const context = await browser.createBrowserContext();
  const page = await OpenPage(context, server, async (p) => {
    await p.setViewport({ width: 1100, height: 800 });
    await p.evaluateOnNewDocument(() => {
      window.zefLongTasks = [];
      new PerformanceObserver((list) => { for (const e of list.getEntries()) window.zefLongTasks.push(e.duration); })
        .observe({ type: 'longtask', buffered: true });
    });
  });
  await Wait(page, () => ZefPage.loaded, 'the program', 10000);
  const person = new Person(page, random);
  await person.click('#hallbutton');
  const big = join(artifacts, 'big-hall.txt');
  writeFileSync(big, HallHolding(fragment) + `${kScore}\t2026-01-03 12:00\t${kPilot}\t${kCallsign}\t#r1.${'A'.repeat(1000)}\n`.repeat(10000));
  await page.evaluate(() => { zefLongTasks.length = 0; document.getElementById('hallnote').textContent = ''; });
  await (await page.$('#hallfile')).uploadFile(big);
  await Wait(page, () => document.getElementById('hallnote').textContent !== '', 'the import of a big file', 20000);
  await Sleep(200);
  const said = await Text(page, 'hallnote');
  const longest = Math.max(0, ...await page.evaluate(() => zefLongTasks));
  Expect(/more than the \d+ bytes/.test(said) && longest <= 50,
         `a file of 10 MB is refused before it is read ("${said}"), the longest task ${longest.toFixed(0)} ms`);
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await context.close();
}
async function ImportAFlightTwice(browser, server) {
  const fragment = Fragment(LinkOf(native, won.file, server.url));
  const context = await browser.createBrowserContext();
  const page = await OpenPage(context, server, (p) => p.setViewport({ width: 1100, height: 800 }));
  await Wait(page, () => ZefPage.loaded, 'the program', 10000);
  await new Person(page, random).click('#hallbutton');
  const twice = join(artifacts, 'twice-hall.txt');
  writeFileSync(twice, HallHolding(fragment) + `${kScore}\t2026-01-03 12:00\t${kPilot}\t${kCallsign}\t${fragment}\n`);
  await (await page.$('#hallfile')).uploadFile(twice);
  await Wait(page, () => /flights imported/.test(document.getElementById('hallnote').textContent), 'the import', 30000);
  const imported = await Text(page, 'hallnote');
  Expect(/1 of 2 flights imported[\s\S]*given twice[\s\S]*line 2/.test(imported), `a file giving a flight twice says so: "${imported.replace(/\n/g, ' ')}"`);
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await context.close();
}

const server = await Serve(pageDir);
const browser = await LaunchChromium();
const cases = [
  ['a click on a slow link, files as they are', () => SlowLink(browser, false)],
  ['the menu on a slow link, files compressed', () => SlowLink(browser, true, 2000)],
  ['a replay at 4x', () => ReplayAt4x(browser, server)],
  ['a phone of 390 pixels, and a replay at 8x', () => NarrowPhone(browser, server)],
  ['quitting at the menu', () => QuitAtTheMenu(browser, server)],
  ['an iframe that forbids fullscreen', () => IframeWithoutFullscreen(browser, server)],
  ['a pad player\'s keyboard', () => PadKeyboard(browser, server)],
  ['Watch in the hall of fame', () => Watch(browser, server)],
  ['the laser\'s sound', () => Laser(browser, server)],
  ['a file of 10 MB for the hall of fame', () => ImportABigFile(browser, server)],
  ['a hall of fame giving a flight twice', () => ImportAFlightTwice(browser, server)],
];
const failures = [];
try {
  for (const [what, meet] of cases) {
    try {
      await meet();
    } catch (e) {
      failures.push(what);
      note(`FAILED: ${what}: ${e.message}`);
      for (const p of await browser.pages()) await p.screenshot({ path: join(artifacts, 'failure-' + Date.now() + '.png') }).catch(() => {});
      for (const p of await browser.pages()) if (p.url() !== 'about:blank') await p.close().catch(() => {});
    }
  }
} finally {
  if (failures.length > 0) note(`${failures.length} of ${cases.length} failed: ${failures.join('; ')}`);
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
  await Promise.race([browser.close(), Sleep(5000)]);
  browser.process()?.kill('SIGKILL');
  await server.close();
}
process.exit(failures.length > 0 ? 1 : 0);
