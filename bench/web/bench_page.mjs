// The web page's budgets, measured in Debian's chromium headless (make bench):
//   - the whole transfer, gzipped, at most 300 KB;
//   - from navigation to the start line under 500 ms;
//   - the page's process while the menu waits under 2 % of one CPU;
//   - during a flight the main thread busy under 25 % of each display frame;
//   - from a key to its laser's first sample out of the device at most 50 ms (the median).
// Usage: node bench_page.mjs PAGE_DIR. Exits 1 when a budget is broken.
import { LaunchChromium } from '../../tests/web/browser.mjs';
import { Serve } from '../../tests/web/serve.mjs';
import { Median, Sleep, Wait } from '../../tests/web/page_probe.mjs';
import { Person, Random } from '../../tests/web/person.mjs';

const [pageDir] = process.argv.slice(2);
const server = await Serve(pageDir);
const browser = await LaunchChromium();
const results = [];
const Budget = (name, value, unit, limit) => results.push({ name, value, unit, limit, ok: value <= limit });

async function Open() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(server.url);
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line', 5000);
  return page;
}

// CPU seconds of the renderer processes so far.
async function RendererCpu(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

try {
  // Transfer and the start line: the median of five fresh loads.
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    server.served.length = 0;
    const page = await Open();
    await Wait(page, () => typeof Module !== 'undefined' && Module.calledRun, 'the program loaded', 10000);
    starts.push(await page.evaluate(() => window.zefStartLineAt));
    if (i === 0) Budget('transfer, gzipped', server.served.reduce((s, r) => s + r.bytes, 0) / 1024, 'KB', 300);
    await page.close();
  }
  Budget('navigation to the start line (median of 5)', Median(starts), 'ms', 500);

  // The menu waiting for a key: the page's process over ten seconds.
  const page = await Open();
  const session = await browser.target().createCDPSession();
  // Keys and clicks as a person makes them, from a fixed seed so that every run of the bench plays the same.
  const person = new Person(page, Random(1));
  await person.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu', 5000);
  await Sleep(1000);
  const cpu0 = await RendererCpu(session);
  const wall0 = Date.now();
  await Sleep(10000);
  Budget('CPU of the page\'s process at the menu', (await RendererCpu(session) - cpu0) / ((Date.now() - wall0) / 1000) * 100, '%', 2);

  // A flight: the main thread's busy time per display frame, over five seconds of steering and shooting.
  for (const text of ['1', 'Ace', 'Two']) {
    await Wait(page, () => ZefPage.waiting, 'the line editor', 15000);
    await person.typeLine(text);
  }
  await Wait(page, () => !ZefPage.waiting, 'the flight', 5000);
  const pageSession = await page.createCDPSession();
  await pageSession.send('Performance.enable');
  const metric = async (name) => (await pageSession.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const busy0 = await metric('TaskDuration');
  // Display refreshes, counted by the bench itself.
  await page.evaluate(() => {
    window.zefBenchFrames = 0;
    const count = () => { ++window.zefBenchFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const frames0 = await page.evaluate(() => window.zefBenchFrames);
  const t0 = Date.now();
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.down(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await person.press('Space');
    await Sleep(300);
    await page.keyboard.up(i % 2 ? 'ArrowLeft' : 'ArrowRight');
  }
  const busy = await metric('TaskDuration') - busy0;
  const frames = await page.evaluate(() => window.zefBenchFrames) - frames0;
  const seconds = (Date.now() - t0) / 1000;
  Budget(`main thread busy per frame in flight (${(frames / seconds).toFixed(0)} frames a second)`,
         busy / Math.max(1, frames) / (seconds / Math.max(1, frames)) * 100, '% of a frame', 25);

  // Sound: from the key to the moment its laser's first sample is due out of the device (the time it is
  // scheduled on the audio clock, plus the device's output latency), for each shot.
  await page.evaluate(() => {
    window.zefCapturedSound = [];
    window.zefKeyTimes = [];
    window.addEventListener('keydown', (e) => { if (e.code === 'Space' && !e.repeat) window.zefKeyTimes.push(performance.now()); }, true);
  });
  for (let i = 0; i < 12; ++i) {
    await person.press('Space');
    await Sleep(400);  // the bolts' flight, before the next shot
  }
  const { keysAt, chunks } = await page.evaluate(() => ({ keysAt: window.zefKeyTimes, chunks: window.zefCapturedSound }));
  const soundLatencies = [];
  for (const keyAt of keysAt) {
    const chunk = chunks.find((c) => c.sentAt > keyAt && c.samples.some((v) => Math.abs(v) > 0.01));
    const latency = chunk && chunk.sentAt - keyAt + (chunk.ahead + chunk.outputLatency) * 1000;
    // A shot that made no laser (the fighter crashed, the bolts still flew) finds a later sound.
    if (chunk && latency < 300) soundLatencies.push(latency);
  }
  Budget(`key to the laser's first sample out of the device (median of ${soundLatencies.length})`,
         soundLatencies.length ? Median(soundLatencies) : Infinity, 'ms', 50);
  await page.close();
} finally {
  await browser.close();
  await server.close();
}

for (const r of results) {
  console.log(`${r.ok ? 'ok  ' : 'OVER'} ${r.name}: ${r.value.toFixed(1)} ${r.unit} (budget ${r.limit} ${r.unit})`);
}
process.exit(results.every((r) => r.ok) ? 0 : 1);
