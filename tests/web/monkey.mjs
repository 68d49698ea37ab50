// A random player in the page: whole games with random keys at a person's timings (the game's keys,
// stray letters, Esc, held arrows), taps on the touch buttons, a game pad, a hidden tab, a lost focus, a
// resized window, a click or a key at the end, and a new start after every end. Fails on a frozen page,
// a console error, or a task of the page's main thread longer than 50 ms of the page's own: the fresh
// browser's start of its audio service in the first page's `new AudioContext` is told apart
// (long_tasks.mjs).
// The first few runs it ends or brings to a debriefing are shared, and their links played by the native
// program headless must end on the page's last screen, or the debriefing's where the program waits for
// a key: the browser and the native build agree on real key timings.
// With the program's symbol map, every function on the stack at one of its sleeps must be instrumented
// by Asyncify (sleep_stacks.mjs).
// Usage: node monkey.mjs PAGE_DIR ARTIFACT_DIR [--minutes M] [--seed S] [--native ZEFPILOT] [--symbols MAP]
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { AnswerMillis, DecodePng, OpenPage, Picture, SameScreen, Sleep, Within } from './page_probe.mjs';
import { Person, Random } from './person.mjs';
import { LongTaskReport, TakeLongTasks } from './long_tasks.mjs';
import { CheckSleepStacks } from './sleep_stacks.mjs';

const args = process.argv.slice(2);
const [pageDir, artifacts] = args;
const option = (name, fallback, read = Number) => {
  const i = args.indexOf(name);
  return i >= 0 ? read(args[i + 1]) : fallback;
};
const native = option('--native', null, String);
// The program's symbol map: with it, every sleep's stack is checked against what Asyncify instruments.
const symbols = option('--symbols', null, String);
const kSharedRuns = 3;
const shared = [];  // the runs shared: their links, last screens and the status a replay ends with
const minutes = option('--minutes', 1);
const seed = option('--seed', Math.floor(Math.random() * 2 ** 31));
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
note(`monkey: seed ${seed}, ${minutes} minute(s) (--seed ${seed} plays the same choices again)`);
const random = Random(seed);

const kLetters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
const kStray = ['Tab', 'Backspace', 'Home', 'End', 'Delete', 'F1', 'Shift', 'Control', 'Alt', 'ArrowUp', 'ArrowDown'];
const kArrows = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'];
const kTouchCodes = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Space', 'Space', 'Enter', 'Escape'];
const figures = { games: 0, flights: 0, debriefings: 0, keys: 0, taps: 0, pads: 0, hidden: 0, blurs: 0, resizes: 0, longTasks: 0, longestOwn: 0, slowestAnswer: 0 };
const audioStarts = [];  // the browser's starts of its audio service, as LongTaskReport tells them

// The page, with a game pad the monkey holds.
async function Open(browser, server, touch) {
  return OpenPage(browser, server, async (p) => {
    await p.setViewport({ width: 1024, height: 768, hasTouch: touch });
    await p.evaluateOnNewDocument(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.zefPad = { id: 'monkey pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.zefPad];
    });
  });
}

async function Look(page) {
  const look = await Within(page.evaluate(() => ({
    state: ZefPage.state,
    waiting: ZefPage.waiting,
    width: ZefPage.picture?.width,
    touch: document.getElementById('touch').classList.contains('shown'),
    shareable: !document.getElementById('share').hidden,
  })), 'a look at the page');
  return { ...look, longTasks: await Within(TakeLongTasks(page), 'the page\'s long tasks') };
}

// One thing a player does, chosen by what the page shows. A touch player taps and types on the
// device's keyboard; a keyboard player also picks up the game pad now and then.
async function Act(browser, page, person, look, touch) {
  const r = random();
  if (look.state !== 'running') {
    if (touch) {
      await person.tap('#monitor');
      ++figures.taps;
    } else if (r < 0.4) {
      await person.click('#monitor');
    } else {
      await person.press(random.pick([' ', 'Enter', 'a', 'Escape']));
      ++figures.keys;
    }
    return;
  }
  if (r < 0.03) {
    const other = await browser.newPage();
    await other.bringToFront();
    await Sleep(random.between(300, 1500));
    await page.bringToFront();
    await other.close();
    ++figures.hidden;
    return;
  }
  if (r < 0.06) {
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    ++figures.blurs;
    return;
  }
  if (r < 0.08) {
    await page.setViewport({ width: random.between(320, 1600), height: random.between(240, 1000), hasTouch: touch });
    ++figures.resizes;
    return;
  }
  const menu = look.waiting && look.width === 720;
  if (touch) {
    if (look.waiting && r < 0.6) {
      await page.keyboard.sendCharacter(menu ? random.pick(['1', '1', '1', '2', '0', '5']) : random.pick([...kLetters]));
      await Sleep(person.gapMillis());
      ++figures.keys;
    } else {
      await person.tap(`[data-code="${look.waiting ? 'Enter' : random.pick(kTouchCodes)}"]`, random.between(60, 600));
      ++figures.taps;
    }
    return;
  }
  if (r < 0.12) {
    const button = random.pick([0, 0, 1, 9, 12, 13, 14, 15]);
    await page.evaluate((i) => { window.zefPad.buttons[i].pressed = true; }, button);
    await Sleep(random.between(60, 400));
    await page.evaluate((i) => { window.zefPad.buttons[i].pressed = false; }, button);
    await Sleep(person.gapMillis());
    ++figures.pads;
    return;
  }
  // At the line editor, most often a whole line: a menu choice (a flight most often) or a name; else
  // the flight's keys.
  if (look.waiting && r < 0.7) {
    const line = menu ? random.pick(['1', '1', '1', '1', '2', '0', '7', '12']) : random.pick(['Ace', 'Red Five', 'Q', 'Maverick']);
    await person.typeLine(line);
    figures.keys += line.length + 1;
    return;
  }
  let key;
  if (menu) key = random.pick(['1', '2', '0', 'Enter', 'x']);
  else if (look.waiting) key = random.pick([...kLetters.slice(0, 8), 'Enter', 'Backspace', ' ']);
  else if (r < 0.55) key = random.pick(kArrows);
  else if (r < 0.8) key = ' ';
  else if (r < 0.9) key = random.pick(['Enter', 'Escape']);
  else key = random.pick([...kStray, random.pick([...kLetters])]);
  const hold = kArrows.includes(key) && random() < 0.3 ? random.between(300, 1500) : person.holdMillis();
  await person.press(key, hold);
  ++figures.keys;
}

const server = await Serve(pageDir);
const browser = await LaunchChromium();
// The run that has just ended, or stands at its debriefing, shared as a player shares it; its replay
// ends with `status`.
async function Share(page, person, status) {
  await page.bringToFront();
  await Sleep(400);  // the last key's release comes after the end
  const picture = await Picture(page);
  if (!(await page.$eval('#share', (b) => !b.hidden))) return;
  await page.$eval('#link', (f) => { f.value = ''; });  // not the link of a run shared before
  await person.click('#share');
  await page.waitForFunction(() => document.getElementById('link').value.includes('#r1.'), { timeout: 5000 });
  shared.push({ link: await page.$eval('#link', (f) => f.value), picture, status });
}

// Each shared run played by the native program headless: it ends as recorded, on the page's last screen.
function ReplayNatively() {
  for (const [i, run] of shared.entries()) {
    const out = join(artifacts, `native-${i}`);
    const ran = spawnSync(native, ['--replay', run.link, '--out', out], { encoding: 'utf8' });
    if (ran.status !== run.status) {
      throw new Error(`the native replay of shared run ${i} ended with status ${ran.status}, not ${run.status}: ${ran.stderr.trim()}`);
    }
    const screen = DecodePng(readFileSync(join(out, 'screen.png')));
    const json = JSON.parse(readFileSync(join(out, 'screen.json'), 'utf8'));
    if (!SameScreen(run.picture, screen, json)) {
      writeFileSync(join(artifacts, `page-${i}.rgba`), run.picture.bytes);
      writeFileSync(join(artifacts, `native-${i}.rgba`), screen.bytes);
      throw new Error(`the native replay of shared run ${i} ends on another screen (${run.picture.width} x ${run.picture.height} in the page, ${screen.width} x ${screen.height} natively)`);
    }
  }
  const atDebriefings = shared.filter((run) => run.status !== 0).length;
  note(`monkey: ${shared.length} shared runs (${atDebriefings} at a debriefing) replayed natively, each to its recorded end and the page's last screen`);
}

let failed = false;
const end = Date.now() + minutes * 60000;
try {
  for (let round = 0; Date.now() < end; ++round) {
    const touch = round % 2 === 1;
    const page = await Open(browser, server, touch);
    const person = new Person(page, random);
    // Three games on each page, then a fresh page, with a touch screen every other time.
    for (let state = 'idle', width = 0, games = 0, sharedAtDebriefing = false; Date.now() < end;) {
      const look = await Look(page);
      const tasks = LongTaskReport(look.longTasks);
      figures.longTasks += tasks.count;
      figures.longestOwn = Math.max(figures.longestOwn, tasks.longest);
      audioStarts.push(...tasks.starts);
      if (tasks.fault) throw new Error(tasks.fault);
      if (page.problems.length > 0) throw new Error('console: ' + page.problems.join('; '));
      if (native && look.state === 'ended' && state === 'running' && shared.length < kSharedRuns) await Share(page, person, 0);
      if (native && look.state === 'running' && look.shareable && !sharedAtDebriefing && shared.length < kSharedRuns) {
        await Share(page, person, 3);  // as a script that ends at a wait for a key
        sharedAtDebriefing = true;
      }
      if (look.state === 'running' && state !== 'running') {
        sharedAtDebriefing = false;
        if (games === 3) break;
        ++games;
        ++figures.games;
      }
      if (look.width !== width && look.state === 'running') {
        if (look.width === 320 && width === 720) ++figures.flights;
        if (look.width === 640) ++figures.debriefings;
      }
      width = look.width;
      state = look.state;
      await Act(browser, page, person, look, touch);
      figures.slowestAnswer = Math.max(figures.slowestAnswer, await AnswerMillis(page));
    }
    await page.close();
  }
  if (native) ReplayNatively();
  if (symbols) note('monkey: ' + CheckSleepStacks(pageDir, symbols));
} catch (e) {
  failed = true;
  note(`FAILED (seed ${seed}): ${e.message}`);
  // A sleep through a function Asyncify left out explains whatever went wrong after it.
  if (symbols && !e.sleepStacks) try { CheckSleepStacks(pageDir, symbols); } catch (fault) { note(fault.message); }
  for (const p of await browser.pages()) await p.screenshot({ path: join(artifacts, 'failure-' + Date.now() + '.png') }).catch(() => {});
} finally {
  note(`monkey: ${figures.games} games (${figures.flights} flights, ${figures.debriefings} debriefings), ${figures.keys} keys, ${figures.taps} taps, ${figures.pads} pad presses, ` +
       `${figures.hidden} hidden tabs, ${figures.blurs} lost focus, ${figures.resizes} resizes; main-thread tasks over 50 ms: ` +
       `${figures.longTasks}${figures.longTasks > 0 ? ` (the page's own work in one at most ${figures.longestOwn.toFixed(0)} ms)` : ''}, ` +
       `slowest answer to a script ${figures.slowestAnswer.toFixed(0)} ms`);
  note(`monkey: the browser's start of its audio service, apart from the page's tasks: ${audioStarts.length ? audioStarts.join('; ') : 'within no long task'}`);
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
  await Promise.race([browser.close(), Sleep(5000)]);
  browser.process()?.kill('SIGKILL');
  await server.close();
}
process.exit(failed ? 1 : 0);
