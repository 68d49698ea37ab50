// Everyone's hall of fame in Debian's chromium, against the real zefpilot-server, which the test starts
// on a loopback port with a fresh data folder, serving the web build. As a person plays it: the flight
// of the day flown in one profile and sent, its place said; a fresh profile sees it on "Everyone" and
// "Today", watches it there as the day's, and flies the day's flight to the same first asteroid; a link
// whose recording was edited is refused with the server's own sentence; a page of plain files shows no
// boards and says nothing, and with ?hall= shows the server's; with the server stopped the page says
// that the boards cannot be reached and plays on, also loaded again from its service worker.
//
// The first asteroid is placed by the clock at the moment the field is set up, one tick in 18.2 a
// second: two pilots meet the same one when the day's flight starts at the same time of day and they
// end the sign-in within the same tick. So both profiles end it at one moment of machine time, which
// the native program, run headless from the day's start, finds in the middle of a tick.
// Usage: node test_hall_server.mjs PAGE_DIR ARTIFACT_DIR ZEFPILOT_SERVER ZEFPILOT [SEED] [--symbols MAP].
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { AtMenu, Centroid, FlyUpIntoTheAsteroid, IsFighter, OpenPage, Picture, Sleep, Wait, Within } from './page_probe.mjs';
import { Person, Random } from './person.mjs';
import { CheckSleepStacks, TakeSymbolsOption } from './sleep_stacks.mjs';

const [[pageDir, artifacts, serverBinary, native, seedText], symbols] = TakeSymbolsOption(process.argv.slice(2));
const seed = seedText ? Number(seedText) : Math.floor(Math.random() * 2 ** 31);
rmSync(artifacts, { recursive: true, force: true });
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
note(`seed ${seed} (node test_hall_server.mjs PAGE_DIR ARTIFACT_DIR SERVER ZEFPILOT ${seed} plays the same timings)`);
const random = Random(seed);

function Expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
  note('ok: ' + what);
}
const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
const shown = (page, selector) => page.$eval(selector, (e) => !e.hidden);
const hallRows = (page) => page.$eval('#hallrows', (l) => l.textContent);

// The real server on a free loopback port, its database in a fresh folder; its log kept.
async function StartServer() {
  const data = join(artifacts, 'data');
  mkdirSync(data, { recursive: true });
  const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--data', data, '--page', pageDir, '--checkers', '1'],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  let text = '';
  child.stderr.on('data', (d) => { text += d; });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const port = await Promise.race([
    (async () => {
      for (let i = 0; i < 500; ++i) {
        const listening = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
        if (listening) return Number(listening[1]);
        await Sleep(10);
      }
      throw new Error('zefpilot-server did not start: ' + text);
    })(),
    ended.then((status) => { throw new Error(`zefpilot-server ended with status ${status}: ${text}`); }),
  ]);
  return {
    url: `http://127.0.0.1:${port}/`,
    log: () => text,
    stop: () => { child.kill('SIGTERM'); return ended; },
  };
}

// The first two random numbers after the first asteroid's seed (its place and size), when the native
// program, started at `start`, ends the sign-in at `seconds` of machine time.
function FirstAsteroidDraws(start, seconds) {
  const out = join(artifacts, `native-${seconds.toFixed(3)}`);
  const script = join(artifacts, 'sign-in.zs');
  writeFileSync(script, `start ${start}\nidle\ntext 1\nkey Enter\nidle\ntext Ann\nkey Enter\nidle\ntext Bee\n` +
                        `at ${seconds.toFixed(6)}\nkey Enter\nwait 0.2\n`);
  const ran = spawnSync(native, ['--script', script, '--out', out, '--max-time', String(seconds + 1)], { encoding: 'utf8' });
  if (![0, 3, 4].includes(ran.status)) throw new Error(`the native sign-in: status ${ran.status}: ${ran.stderr}`);
  const ops = readFileSync(join(out, 'trace.jsonl'), 'utf8').trimEnd().split('\n').map((line) => JSON.parse(line));
  const seeded = ops.findIndex((op) => op.op === 'SeedRandomFromClock');
  rmSync(out, { recursive: true, force: true });
  return JSON.stringify(ops.slice(seeded).filter((op) => op.op === 'Random').slice(0, 2).map((op) => op.ret));
}

// A moment to end the sign-in at, from `earliest` seconds on, 20 ms from the edges of its tick: the
// sign-in ended 20 ms before it or after it meets the same first asteroid.
function TheMomentToEndTheSignIn(start, earliest) {
  for (let at = earliest; at < earliest + 0.2; at += 0.015) {
    if (FirstAsteroidDraws(start, at - 0.02) === FirstAsteroidDraws(start, at + 0.02)) return at;
  }
  throw new Error('no tick of the clock holds 40 ms of the sign-in\'s end');
}

// The page's notes on the day's flight: when the player's run began, on the page's own clock, and the
// first asteroid that the field shows once it is set up (with the fighter drawn), as the program hands
// the canvas the picture. Watching starts at the Enter that ends the sign-in.
async function WatchTheField(page) {
  await page.evaluate(() => {
    const began = ZefPage.programBegan;
    ZefPage.programBegan = (replay) => {
      began(replay);
      if (!replay) window.zefBeganAt = performance.now();
    };
    const present = ZefPage.present;
    ZefPage.present = (...args) => {
      present(...args);
      const p = ZefPage.picture;
      if (!window.zefWatchingTheField || window.zefFirstAsteroid || p?.width !== 320) return;
      let n = 0, x = 0, y = 0, fighter = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        const [r, g, b] = [p.data[i], p.data[i + 1], p.data[i + 2]];
        const row = Math.floor(i / 4 / 320);
        if (r === 255 && g === 255 && b === 85) { ++n; x += (i / 4) % 320; y += row; }
        else if (r === g && g === b && r > 60 && row >= 20) ++fighter;
      }
      if (n > 0 && fighter > 0) window.zefFirstAsteroid = { x: x / n, y: y / n, pixels: n };
    };
  });
}

// A key pressed at `seconds` of the run's machine time, which runs with the page's clock from the
// moment the run began; held as a person holds it.
async function PressAt(page, person, key, seconds) {
  for (;;) {
    const left = await page.evaluate((at) => window.zefBeganAt + at - performance.now(), seconds * 1000);
    if (left < -2) throw new Error(`the pilot was not ready at ${seconds} s of the run but ${(-left).toFixed(0)} ms later`);
    if (left <= 2) break;
    await Sleep(left > 60 ? left - 40 : left - 1.5);
  }
  await page.evaluate(() => { window.zefWatchingTheField = true; window.zefFirstAsteroid = null; });
  await person.press(key);
}

// The day's flight from the page's button to its first asteroid: the menu's 1, Esc at the title, the
// sign-in ended at `endAt` seconds.
async function FlyTheDay(page, person, endAt, day) {
  await person.click('#today');
  await Wait(page, () => ZefPage.state === 'running' && !ZefPage.replaying && ZefPage.waiting, 'the day\'s flight at its menu', 10000);
  const line = await statusLine(page);
  Expect(line.includes(`flight of the day ${day.day}`) && line.includes(day.start), `the page says it is the day's flight ("${line}")`);
  await person.typeLine('1');
  await Wait(page, () => ZefPage.picture?.width === 320, 'the title', 5000);
  await person.press('Escape');
  await Wait(page, () => ZefPage.waiting, 'the sign-in', 5000);
  await person.typeLine('Ann');
  await Wait(page, () => ZefPage.waiting, 'the callsign', 5000);
  for (const c of 'Bee') await person.press(c);
  await PressAt(page, person, 'Enter', endAt);
  await Wait(page, () => window.zefFirstAsteroid, 'the first asteroid', 5000);
  return page.evaluate(() => window.zefFirstAsteroid);
}

// The board's tab `name`, clicked, and its rows once they are in.
async function Board(page, person, name, expected) {
  const tabs = await page.$$eval('#hallboards button', (b) => b.map((t) => t.textContent));
  const tab = tabs.indexOf(name);
  if (tab < 0) throw new Error(`no board "${name}" among ${tabs.join(', ')}`);
  await person.click(`#hallboards button:nth-child(${tab + 1})`);
  await Wait(page, (re) => new RegExp(re).test(document.getElementById('hallrows').textContent), `the board "${name}"`, 5000, expected.source);
  return hallRows(page);
}

// The flight of the day in a first profile, sent at its debriefing.
async function FlyAndSend(browser, server, day, endAt) {
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1100, height: 800 }));
  const person = new Person(page, random);
  await Wait(page, () => !document.getElementById('today').hidden, '"Today\'s flight"', 10000);
  await person.click('#hallbutton');
  const tabs = await page.$$eval('#hallboards button', (b) => b.map((t) => t.textContent));
  Expect(tabs.join() === 'This browser,Everyone,Today', `the page served by the server shows its boards beside this browser's (${tabs})`);
  await person.click('#hallclose');
  await WatchTheField(page);
  const first = await FlyTheDay(page, person, endAt, day);
  note(`the first asteroid: ${first.pixels} pixels about (${first.x.toFixed(1)}, ${first.y.toFixed(1)})`);
  await FlyUpIntoTheAsteroid(page, person);
  await Wait(page, () => !document.getElementById('send').hidden, '"Send to the hall of fame" at the debriefing', 5000);
  await person.click('#send');
  await Wait(page, () => /place \d+ of everyone's|cannot|refused/.test(document.getElementById('status').textContent), 'the hall\'s answer', 10000);
  const line = await statusLine(page);
  Expect(/place 1 of everyone's/.test(line) && line.includes(`place 1 of the flight of the day ${day.day}`),
         `the page says the flight's places, on everyone's board and the day's ("${line}")`);
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));
  await page.close();
  return first;
}

// The board's own link of the day's best flight, edited: its recording says the program ended a second
// later than its keys fly it to.
function Forged(link) {
  const bytes = [...inflateRawSync(Buffer.from(link.slice('#r1.'.length), 'base64url'))];
  // The end: the microseconds from the last event (a number, seven bits a byte), and how it ended.
  const end = bytes.pop();
  let from = bytes.length - 1;
  while (from > 0 && bytes[from - 1] & 0x80) --from;
  let micros = bytes.splice(from).reduceRight((n, b) => n * 128 + (b & 0x7f), 0) + 1000000;
  do {
    bytes.push((micros & 0x7f) | (micros > 0x7f ? 0x80 : 0));
    micros = Math.floor(micros / 128);
  } while (micros > 0);
  bytes.push(end);
  return '#r1.' + deflateRawSync(Buffer.from(bytes)).toString('base64url');
}

// The edited link, watched and sent: refused with the server's own sentence.
async function SendTheForged(browser, server, forged) {
  const direct = await fetch(server.url + 'api/flights', { method: 'POST', body: forged });
  const reason = (await direct.json()).error;
  Expect(direct.status === 422 && typeof reason === 'string', `the server refuses the edited link (${direct.status}: "${reason}")`);
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1100, height: 800 }), server.url + forged);
  const person = new Person(page, random);
  await Wait(page, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the edited link read', 10000);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.replaying, 'the edited link\'s replay', 5000);
  await person.click('[data-rate="8"]');
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the replay', 30000);
  note(`the edited replay: "${await statusLine(page)}"`);
  Expect(await shown(page, '#send'), 'an ended replay offers "Send to the hall of fame" beside "Share this flight"');
  await person.click('#send');
  await Wait(page, (r) => document.getElementById('status').textContent.includes(r), 'the refusal', 10000, reason);
  Expect(true, 'the page shows the server\'s sentence for the refused flight');
  await page.close();
}

// A page of plain files: no boards and no word of them; told the server by ?hall=, its boards.
async function PlainFiles(browser, server) {
  const plain = await Serve(pageDir);
  try {
    const page = await OpenPage(browser, plain, (p) => p.setViewport({ width: 1100, height: 800 }));
    const person = new Person(page, random);
    await Wait(page, () => ZefPage.loaded, 'the program', 10000);
    await Sleep(500);
    await person.click('#hallbutton');
    Expect(await page.$eval('#hallboards', (b) => b.children.length === 0) && !(await shown(page, '#today')),
           'a page of plain files shows no boards but this browser\'s and no "Today\'s flight"');
    Expect(page.problems.length === 0, 'and asks nothing of a server, with no error: ' + page.problems.join('; '));
    await page.close();

    const told = await OpenPage(browser, plain, (p) => p.setViewport({ width: 1100, height: 800 }),
                                `${plain.url}?hall=${encodeURIComponent(server.url)}`);
    const teller = new Person(told, random);
    await Wait(told, () => !document.getElementById('today').hidden, '"Today\'s flight" on the page told its hall', 10000);
    await teller.click('#hallbutton');
    const rows = await Board(told, teller, 'Everyone', /Ann/);
    Expect(/Ann \u201cBee\u201d/.test(rows), `told its hall by ?hall=, the page shows its board across sites ("${rows.slice(0, 60)}")`);
    const own = told.problems.filter((p) => !p.startsWith('foreign request: ' + server.url));
    Expect(own.length === 0, 'with no error: ' + own.join('; '));
    await told.close();
  } finally {
    await plain.close();
  }
}

// A fresh profile: the flight on "Everyone" and "Today", watched as the day's; the day's flight to the
// same first asteroid; the server stopped mid-flight, and the page loaded again without it.
async function SecondProfile(browser, server, day, endAt, first) {
  const context = await browser.createBrowserContext();
  const page = await OpenPage(context, server, (p) => p.setViewport({ width: 1100, height: 800 }));
  const person = new Person(page, random);
  await Wait(page, () => !document.getElementById('today').hidden, '"Today\'s flight"', 10000);
  await person.click('#hallbutton');
  const everyone = await Board(page, person, 'Everyone', /Ann/);
  Expect(/\d+ Ann \u201cBee\u201d.+, \d{4}-\d\d-\d\d \d\d:\d\d UTC/.test(everyone),
         `a fresh profile sees the flight on "Everyone", with its score, rank and date ("${everyone.slice(0, 90)}")`);
  const today = await Board(page, person, 'Today', /Ann/);
  Expect(/Ann \u201cBee\u201d/.test(today), 'and on "Today"');
  await page.screenshot({ path: join(artifacts, 'today.png') });
  await person.click('#hallrows li .actions button');
  await Wait(page, () => ZefPage.replaying, 'the row\'s flight watched', 5000);
  await Wait(page, (d) => document.querySelector('#replaybar .label').textContent.includes(d), 'the replay\'s label', 5000, day.day);
  Expect(true, `the row's flight plays, as the day's ("${await page.$eval('#replaybar .label', (l) => l.textContent)}")`);
  await person.click('#hallclose');
  await WatchTheField(page);
  await Wait(page, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
             'the service worker active', 10000);
  // The replay gives way to the day's flight.
  const second = await FlyTheDay(page, person, endAt, day);
  note(`the first asteroid here: ${second.pixels} pixels about (${second.x.toFixed(1)}, ${second.y.toFixed(1)})`);
  Expect(second.pixels === first.pixels && Math.abs(second.x - first.x) <= 1.5 && Math.abs(second.y - first.y) <= 1.5,
         'the day\'s flight in the second profile meets the first asteroid the first profile met');
  Expect(page.problems.length === 0, 'no console errors: ' + page.problems.join('; '));

  // The server stops mid-flight: the pilot steers away from the asteroid, and the boards are gone.
  await server.stop();
  note('the server stopped');
  const before = Centroid(await Picture(page), IsFighter, 20, 200);
  await person.press(second.x > before ? 'ArrowLeft' : 'ArrowRight', 150);
  const after = Centroid(await Picture(page), IsFighter, 20, 200);
  Expect(Math.abs(after - before) >= 2, `the flight plays on with the server stopped: the fighter steers (${before.toFixed(1)} to ${after.toFixed(1)})`);
  await person.click('#hallbutton');
  const gone = await Board(page, person, 'Everyone', /cannot be reached/);
  Expect(true, `the page says the boards cannot be reached ("${gone}")`);

  const response = await Within(page.reload(), 'the page loaded again');
  Expect(response.fromServiceWorker(), 'loaded again with the server stopped, the page comes from its service worker');
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 5000);
  await Wait(page, () => !document.getElementById('today').hidden, '"Today\'s flight" offline', 10000);
  await person.click('#hallbutton');
  const offline = await Board(page, person, 'Everyone', /cannot be reached/);
  Expect(true, `offline, the page knows its boards and says they cannot be reached ("${offline}")`);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu offline', 5000);
  Expect(await AtMenu(page), 'and plays: a click starts the program at its menu');
  // What failed once the server had stopped: the boards' requests, and nothing else.
  const others = page.problems.filter((p) => !/\/api\/|Failed to load resource: net::ERR_CONNECTION_REFUSED/.test(p));
  Expect(others.length === 0, 'no other errors: ' + others.join('; '));
  await context.close();
}

const begun = Date.now();
const server = await StartServer();
const browser = await LaunchChromium();
let failed = false;
try {
  const day = await (await fetch(server.url + 'api/challenge')).json();
  const endAt = TheMomentToEndTheSignIn(day.start, 7);
  note(`the flight of the day ${day.day} starts at ${day.start}; both profiles end the sign-in at ${endAt.toFixed(3)} s`);
  const first = await FlyAndSend(browser, server, day, endAt);
  const board = await (await fetch(server.url + 'api/hall?board=today')).json();
  Expect(board.day === day.day && board.entries.length === 1 && board.entries[0].pilot === 'Ann' &&
         board.entries[0].start === day.start, `the server ranks the flight on the day's board, started at ${day.start}`);
  await SendTheForged(browser, server, Forged(board.entries[0].link));
  await PlainFiles(browser, server);
  await SecondProfile(browser, server, day, endAt, first);
  if (symbols) Expect(true, CheckSleepStacks(pageDir, symbols));
  note(`${((Date.now() - begun) / 1000).toFixed(1)} s in all`);
} catch (e) {
  failed = true;
  note('FAILED: ' + e.message);
  if (symbols && !e.sleepStacks) try { CheckSleepStacks(pageDir, symbols); } catch (fault) { note(fault.message); }
} finally {
  await browser.close();
  await server.stop();
  writeFileSync(join(artifacts, 'server.log'), server.log());
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
}
process.exit(failed ? 1 : 0);
