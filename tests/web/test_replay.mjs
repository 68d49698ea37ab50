// A flight shared and watched, in Debian's chromium: a short game flown in the page as a person flies
// it, its link from "Share this flight", and the link opened in a fresh browser profile, where the
// replay must show the flight's own screens, bit for bit, and end as it did; the same link played by
// the native program headless ends as recorded too, with the page's own trace of the flight. A link shared at the debriefing replays the flight up
// to the debriefing's screen and ends there, in the page and natively. Then the hall of fame (the flight in it, exported,
// imported into the fresh profile, a forged entry refused) and links that are refused, each with its
// message and none of them reaching the page as HTML.
// With the program's symbol map, every function on the stack at one of its sleeps must be instrumented
// by Asyncify (sleep_stacks.mjs).
// Usage: node test_replay.mjs PAGE_DIR ARTIFACT_DIR NATIVE_ZEFPILOT [SEED] [--symbols MAP].
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { DecodePng, FlyUpIntoTheAsteroid, OpenPage, Phases, Picture, SameButTheCursor, SamePicture, SameScreen, Sleep, Wait } from './page_probe.mjs';
import { Person, Random } from './person.mjs';
import { CheckSleepStacks, RecordSleepStacks, TakeSymbolsOption } from './sleep_stacks.mjs';

const [[pageDir, artifacts, native, seedText], symbols] = TakeSymbolsOption(process.argv.slice(2));
const seed = seedText ? Number(seedText) : Math.floor(Math.random() * 2 ** 31);
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
note(`seed ${seed} (node test_replay.mjs PAGE_DIR ARTIFACT_DIR NATIVE ${seed} plays the same timings)`);
const random = Random(seed);

function Expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
  note('ok: ' + what);
}
const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
const same = SameButTheCursor;

// A screen of the flight to find again in its replay: it stands while the program waits. The replay
// must show it bit for bit but for the cursor's cell, whose blink runs by the wall clock.
async function Moment(page, what) {
  return { what, pictures: await Phases(page) };
}
async function Standing(page, what, millis = 15000) {
  await Wait(page, () => ZefPage.waiting, what, millis);
  await Sleep(500);  // the echo of the last key settles
  return Moment(page, what);
}

// Bytes of a recording as a link carries them, for links that no recorder makes.
function RecordingBytes(names, kinds) {
  const out = [];
  const number = (n) => { do { out.push((n & 0x7f) | (n > 0x7f ? 0x80 : 0)); n = Math.floor(n / 128); } while (n > 0); };
  number(12 * 360000);
  out.push(...new Uint8Array(new Float64Array([1]).buffer));
  number(names.length);
  for (const name of names) { number(name.length); out.push(...Buffer.from(name)); }
  number(kinds.length);
  for (const kind of kinds) number(kind);
  for (const _ of kinds) out.push(0x40);
  for (const _ of kinds) out.push(0x42);
  for (const _ of kinds) number(0);
  number(1000);
  number(0);
  return Buffer.from(out);
}
const Fragment = (bytes) => '#r1.' + deflateRawSync(bytes).toString('base64url');

// The link that "Share this flight" makes.
async function TheLink(page, person) {
  await page.$eval('#link', (f) => { f.value = ''; });
  await person.click('#share');
  await Wait(page, () => !document.getElementById('link').hidden && document.getElementById('link').value.includes('#r1.'), 'the link', 5000);
  return page.$eval('#link', (f) => f.value);
}

async function FlyAndShare(browser, server) {
  const page = await OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 1100, height: 800 });
    await p.evaluateOnNewDocument(() => { window.zefTraceRuns = true; });
  });
  await page.browserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write']);
  const person = new Person(page, random);
  await person.click('#monitor');
  const moments = [await Standing(page, 'the menu', 5000)];
  await person.typeLine('1');
  await Wait(page, () => ZefPage.picture?.width === 320, 'the title', 5000);
  await Standing(page, 'the sign-in');
  await person.typeLine('Ann');
  moments.push(await Standing(page, 'the callsign'));
  await person.typeLine('Bee');
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  await person.press('Space');
  await FlyUpIntoTheAsteroid(page, person);
  moments.push(await Standing(page, 'the debriefing'));
  // Shared at the debriefing: the link to the flight as far as it has gone.
  Expect(await page.$eval('#share', (b) => !b.hidden), 'the debriefing offers "Share this flight"');
  const atDebriefing = await TheLink(page, person);
  writeFileSync(join(artifacts, 'debriefing-link.txt'), atDebriefing);
  await person.press('Space');
  await Wait(page, () => !ZefPage.waiting, 'the credits', 5000);
  Expect(await page.$eval('#share', (b) => b.hidden), 'the credits offer no link, the flight not being whole');
  await Sleep(1500);
  await person.press('Escape');
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the program', 30000);
  await Sleep(500);
  moments.push(await Moment(page, 'the last screen'));
  const trace = await page.evaluate(() => ZefPage.trace());
  Expect(await page.$eval('#share', (b) => !b.hidden), 'the ended page offers "Share this flight"');
  const link = await TheLink(page, person);
  Expect(link !== atDebriefing, 'the link at the end is the whole run\'s, not the one made at the debriefing');
  note(`the link: ${link.length} characters`);
  writeFileSync(join(artifacts, 'link.txt'), link);
  Expect(/is copied|from the box/.test(await statusLine(page)), `the page says where the link is ("${await statusLine(page)}")`);
  await Wait(page, () => document.getElementById('hallnote').textContent.includes('hall of fame'), 'the hall entry', 5000);
  await person.click('#hallbutton');
  const rows = await page.$eval('#hallrows', (l) => l.textContent);
  Expect(/Ann/.test(rows) && /\u201cBee\u201d/.test(rows), `the flight is in the hall of fame ("${rows.slice(0, 80)}")`);
  const hall = await page.evaluate(() => localStorage.getItem('zefpilot.hall'));
  await page.close();
  return { link, moments, hall, atDebriefing, trace };
}

async function Watch(browser, server, flight) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await RecordSleepStacks(page);
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.setViewport({ width: 1100, height: 800 });
  const opened = Date.now();
  await page.goto(flight.link);
  await Wait(page, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the replay link read', 10000);
  const read = Date.now() - opened;
  const person = new Person(page, random);
  const box = await (await page.$('#monitor')).boundingBox();
  const clicked = Date.now();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { delay: 80 });
  await Wait(page, () => ZefPage.replaying && ZefPage.picture !== null, 'the first replayed frame', 5000);
  note(`from opening the link to its replay ready: ${read} ms; from the click to the first replayed frame: ${Date.now() - clicked} ms`);
  Expect(await page.$eval('#replaybar', (b) => !b.hidden), 'the replay bar is shown');
  for (const moment of flight.moments.slice(0, -1)) {
    const end = Date.now() + 60000;
    let found = false;
    let last = null;
    while (!found && Date.now() < end) {
      last = await Picture(page);
      found = moment.pictures.some((p) => same(last, p));
      if (found) break;
      await Sleep(30);
      // The player's keys do not steer a replay: an arrow held as a person holds one.
      if (moment.what === 'the debriefing') await person.press('ArrowLeft');
    }
    if (!found) {
      const expected = moment.pictures[0];
      let differ = 0;
      for (let i = 0; i < Math.min(last.bytes.length, expected.bytes.length); ++i) differ += last.bytes[i] !== expected.bytes[i] ? 1 : 0;
      note(`${moment.what}: ${last.width} x ${last.height} against ${expected.width} x ${expected.height}, ${differ} bytes differ`);
    }
    Expect(found, `the replay shows ${moment.what} as the flight did, bit for bit but for the cursor`);
    if (moment.what === 'the callsign') {
      // The field: the asteroid, in yellow, drifts down it.
      await Wait(page, () => {
        const p = ZefPage.picture;
        if (p?.width !== 320) return false;
        for (let i = 0; i < p.data.length; i += 4) if (p.data[i] === 255 && p.data[i + 1] === 255 && p.data[i + 2] === 85) return true;
        return false;
      }, 'the replayed flight', 10000);
      await Sleep(600);
      await page.screenshot({ path: join(artifacts, 'replay-bar.png') });
      await person.click('#pause');
      await Sleep(300);
      const a = await Picture(page);
      await Sleep(800);
      Expect(SamePicture(a, await Picture(page)) && await page.evaluate(() => ZefPage.replay.paused),
             'a paused replay stands still in the midst of the flight');
      await person.click('#pause');
    }
  }
  await person.click('[data-rate="8"]');
  Expect(await page.evaluate(() => ZefPage.replay.rate === 8), 'the replay runs at 8x');
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the replay', 60000);
  await Sleep(300);
  const last = await Moment(page, 'the last screen');
  Expect(last.pictures.every((p) => flight.moments.at(-1).pictures.some((q) => same(p, q))),
         'the replay ends on the flight\'s last screen, bit for bit');
  const line = await statusLine(page);
  Expect(/ended as the flight did/.test(line), `the page says the replay ended as the flight did ("${line}")`);

  // The hall of fame of this profile is empty until it imports the other's, which is checked by replay.
  await person.click('#hallbutton');
  Expect(/No flights yet/.test(await page.$eval('#hallrows', (l) => l.textContent)), 'a fresh profile\'s hall is empty');
  const honest = join(artifacts, 'hall.txt');
  const lines = flight.hall.trimEnd().split('\n');
  const fields = lines[1].split('\t');
  const forged = join(artifacts, 'forged-hall.txt');
  writeFileSync(honest, flight.hall);
  writeFileSync(forged, [lines[0], [String(Number(fields[0]) + 50), ...fields.slice(1)].join('\t'), ''].join('\n'));
  for (const [file, expected] of [[forged, /0 of 1 flights imported[\s\S]*claims/], [honest, /1 of 1 flights imported/]]) {
    await (await page.$('#hallfile')).uploadFile(file);
    await Wait(page, () => /flights imported/.test(document.getElementById('hallnote').textContent), 'the import', 20000);
    const said = await page.$eval('#hallnote', (n) => n.textContent);
    Expect(expected.test(said), `importing ${file === forged ? 'a forged entry' : 'the hall'}: "${said.replace(/\n/g, ' ')}"`);
  }
  Expect(/Ann/.test(await page.$eval('#hallrows', (l) => l.textContent)), 'the imported flight is in the fresh profile\'s hall');
  // The native program's link of the same recording reads as the same script in the page.
  const script = await page.evaluate(() => ZefPage.watchedScript());
  const recording = join(artifacts, 'recording.zs');
  writeFileSync(recording, script);
  const nativeLink = spawnSync(native, ['--share', recording, '--page', flight.link.split('#')[0]], { encoding: 'utf8' });
  Expect(nativeLink.status === 0, `the native program makes a link of the page's recording (${nativeLink.stderr.trim()})`);
  const again = await context.newPage();
  await again.goto(nativeLink.stdout.trim());
  await Wait(again, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the native link read', 10000);
  Expect(await again.evaluate(() => ZefPage.watchedScript()) === script,
         `the page reads the native link (${nativeLink.stdout.trim().length} characters against the page's ${flight.link.length}) as the same script`);
  await page.screenshot({ path: join(artifacts, 'hall-of-fame.png') });
  // Esc, a key as a person presses it, leaves the replay (in its own tab, once the other's picture is
  // taken: a tab behind another draws no frames to take).
  const leaving = new Person(again, random);
  await leaving.click('#monitor');
  await Wait(again, () => ZefPage.replaying, 'the native link\'s replay', 5000);
  await leaving.press('Escape');
  await Wait(again, () => ZefPage.state === 'ended', 'the replay left', 5000);
  Expect(/You left the replay/.test(await statusLine(again)), `Esc leaves a replay ("${await statusLine(again)}")`);
  Expect(problems.length === 0, 'no console errors: ' + problems.join('; '));
  await context.close();
}

// The link shared at the debriefing replays the flight up to there and ends on the debriefing's screen,
// where the program waits for a key: in the page and natively, as a script that ends there ends.
async function WatchToTheDebriefing(browser, flight) {
  const debriefing = flight.moments.find((m) => m.what === 'the debriefing');
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await RecordSleepStacks(page);
  await page.setViewport({ width: 1100, height: 800 });
  await page.goto(flight.atDebriefing);
  await Wait(page, () => /A replay of a flight/.test(document.getElementById('status').textContent), 'the debriefing\'s link read', 10000);
  const person = new Person(page, random);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.replaying, 'the replay', 5000);
  await person.click('[data-rate="8"]');
  await Wait(page, () => ZefPage.state === 'ended', 'the end of the replay', 60000);
  await Sleep(300);
  const last = await Moment(page, 'the replay\'s last screen');
  Expect(last.pictures.every((p) => debriefing.pictures.some((q) => same(p, q))),
         'the link shared at the debriefing replays to the debriefing\'s screen, bit for bit but for the cursor');
  const line = await statusLine(page);
  Expect(/where its flight was shared/.test(line), `the page says the replay ended where it was shared ("${line}")`);
  await context.close();
  const out = join(artifacts, 'native-debriefing');
  const ran = spawnSync(native, ['--replay', flight.atDebriefing, '--out', out], { encoding: 'utf8' });
  Expect(ran.status === 3 && /waiting for a key and the script has ended/.test(ran.stderr),
         `natively, it ends as a script ends at a wait for a key (status ${ran.status} ${ran.stderr.trim()})`);
  const screen = DecodePng(readFileSync(join(out, 'screen.png')));
  const json = JSON.parse(readFileSync(join(out, 'screen.json'), 'utf8'));
  Expect(SameScreen(debriefing.pictures[0], screen, json), 'and on the debriefing\'s screen, pixel for pixel');
}

async function BadLinks(browser, server) {
  const bomb = Fragment(Buffer.alloc(300 * 1024));
  const cases = [
    ['cut short', (link) => link.slice(0, Math.floor(link.length / 2)), /cut short|damaged|is no|ends/],
    ['of another version', (link) => link.replace('#r1.', '#r2.'), /version 2/],
    ['too long', () => '#r1.' + 'A'.repeat(70000), /more than the 65536/],
    ['inflating too far', () => bomb, /more than the 262144/],
    ['with a key no PC has', () => Fragment(RecordingBytes(['Nope'], [1])), /Nope/],
    ['letting go of a key not down', () => Fragment(RecordingBytes(['Enter'], [2])), /not down|no key|Enter/],
    ['with HTML in it', () => '#r1.<img src=x onerror="window.zefInjected=1">', /replay link/],
  ];
  const page = await browser.newPage();
  await page.goto(server.url);
  await Wait(page, () => ZefPage.loaded, 'the program', 10000);
  const good = (await page.evaluate(() => location.href)).split('#')[0];
  for (const [what, make, expected] of cases) {
    const link = make(Fragment(RecordingBytes(['Enter'], [1, 2])));
    await page.goto(good + 'index.html?' + what.replace(/ /g, '-') + link);
    await Wait(page, () => ZefPage.loaded && !/Loading|Reading/.test(document.getElementById('status').textContent), 'the link read', 10000);
    const line = await statusLine(page);
    Expect(expected.test(line) && !/A replay of a flight/.test(line), `a link ${what} is refused: "${line}"`);
    Expect(await page.evaluate(() => !window.zefInjected && !document.querySelector('img')), `nothing of a link ${what} reaches the page as HTML`);
    Expect(await page.$eval('#replaybar', (b) => b.hidden), `a link ${what} shows no replay bar`);
  }
  await page.close();
}

const server = await Serve(pageDir);
const browser = await LaunchChromium();
let failed = false;
try {
  const flight = await FlyAndShare(browser, server);
  await Watch(browser, server, flight);
  const out = join(artifacts, 'native');
  const ran = spawnSync(native, ['--replay', flight.link, '--out', out], { encoding: 'utf8' });
  Expect(ran.status === 0, `the native program plays the page's link headless to the recorded end (status ${ran.status} ${ran.stderr.trim()})`);
  const screen = DecodePng(readFileSync(join(out, 'screen.png')));
  const json = JSON.parse(readFileSync(join(out, 'screen.json'), 'utf8'));
  Expect(SameScreen(flight.moments.at(-1).pictures[0], screen, json), 'the native replay ends on the page\'s last screen, pixel for pixel');
  const trace = readFileSync(join(out, 'trace.jsonl'), 'utf8');
  Expect(flight.trace !== null && trace === flight.trace,
         `the native replay's trace is the page's own of the flight, byte for byte (${trace.split('\n').length - 1} operations)`);
  await WatchToTheDebriefing(browser, flight);
  await BadLinks(browser, server);
  if (symbols) Expect(true, CheckSleepStacks(pageDir, symbols));
} catch (e) {
  failed = true;
  note('FAILED: ' + e.message);
  // A sleep through a function Asyncify left out explains whatever went wrong after it.
  if (symbols && !e.sleepStacks) try { CheckSleepStacks(pageDir, symbols); } catch (fault) { note(fault.message); }
} finally {
  await browser.close();
  await server.close();
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
}
process.exit(failed ? 1 : 0);
