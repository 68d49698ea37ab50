// The first start, cold: a browser of its own with a fresh profile for each of ten loads, from the
// navigation to the menu after the first gesture, as a new player meets the page. No main-thread task
// of the page's own may pass 50 ms; the browser's start of its audio service inside the first `new
// AudioContext` is its own work, timed and printed apart (tests/web/long_tasks.mjs). make bench runs it
// on two cores (taskset -c 0,1), a small machine's share.
// Usage: node cold_start.mjs PAGE_DIR [LOADS]. Exits 1 when a task of the page's own passes 50 ms.
import { LaunchChromium } from '../../tests/web/browser.mjs';
import { LongTaskReport, TakeLongTasks } from '../../tests/web/long_tasks.mjs';
import { OpenPage, Sleep, Wait } from '../../tests/web/page_probe.mjs';
import { Person, Random } from '../../tests/web/person.mjs';
import { Serve } from '../../tests/web/serve.mjs';

const [pageDir, loadsText] = process.argv.slice(2);
const loads = Number(loadsText ?? 10);
const server = await Serve(pageDir);
const random = Random(21);
const faults = [];
const audioStarts = [];
let longestOwn = 0;

const range = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)} ms`;
const timings = { startLine: [], loaded: [], menu: [] };
try {
  for (let load = 1; load <= loads; ++load) {
    const browser = await LaunchChromium();
    try {
      const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }));
      await Wait(page, () => typeof Module !== 'undefined' && Module.calledRun, 'the program loaded', 20000);
      const loadedAt = await page.evaluate(() => performance.now());
      await new Person(page, random).click('#monitor');
      await Wait(page, () => ZefPage.waiting, 'the menu', 10000);
      const menuAt = await page.evaluate(() => performance.now());
      await Sleep(200);  // the observer hears of a task once it has ended
      const tasks = LongTaskReport(await TakeLongTasks(page));
      timings.startLine.push(await page.evaluate(() => window.zefStartLineAt));
      timings.loaded.push(loadedAt);
      timings.menu.push(menuAt);
      longestOwn = Math.max(longestOwn, tasks.longest);
      audioStarts.push(...tasks.starts);
      console.log(`load ${load}: the start line at ${timings.startLine.at(-1).toFixed(0)} ms, the program loaded at ` +
                  `${loadedAt.toFixed(0)} ms, the menu at ${menuAt.toFixed(0)} ms; ${tasks.count} main-thread tasks over 50 ms` +
                  (tasks.count ? `, the page's own work in one at most ${tasks.longest.toFixed(0)} ms` : '') +
                  (tasks.starts.length ? `; the browser's start of its audio service: ${tasks.starts.join(', ')}` : ''));
      if (tasks.fault) faults.push(`load ${load}: ${tasks.fault}`);
      if (page.problems.length > 0) faults.push(`load ${load}: console: ${page.problems.join('; ')}`);
    } finally {
      await Promise.race([browser.close(), Sleep(5000)]);
      browser.process()?.kill('SIGKILL');
    }
  }
} finally {
  await server.close();
}

console.log(`${loads} cold loads: the start line at ${range(timings.startLine)}, the program loaded at ${range(timings.loaded)}, ` +
            `the menu at ${range(timings.menu)} after the navigation`);
console.log(`the browser's start of its audio service (new AudioContext), apart from the page's tasks: ` +
            (audioStarts.length ? audioStarts.map((s) => s.split(' of ')[0]).join(', ') : 'within no task over 50 ms'));
for (const fault of faults) console.log(`OVER ${fault}`);
const longTasks = timings.menu.length && longestOwn > 0 ? `at most ${longestOwn.toFixed(0)} ms in a task over 50 ms` : 'no task over 50 ms at all';
console.log(`${faults.length ? 'OVER' : 'ok  '} the page's own main-thread work: ${longTasks} (budget 50 ms a task)`);
process.exit(faults.length ? 1 : 0);
