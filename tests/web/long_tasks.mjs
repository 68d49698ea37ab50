// The page's main thread, held to tasks of at most 50 ms, as a player on a small machine feels them. An
// observer in the page records every long task (over 50 ms) from the start of its load. Two kinds of work
// inside such a task are not the page's, and each is measured where it runs, by a performance.measure
// whose name begins with "zefpilot": the browser's start of its audio service inside the first `new
// AudioContext` of a fresh browser (page.js), and a test's own reading of the picture (page_probe.mjs).
// A task that holds such a span is the page's less that span; the audio service's start is told apart.

export const kLongestTaskMillis = 50;
const kAudioContext = 'zefpilot: new AudioContext';
const kTest = 'zefpilot test:';
// The span of a test reading the picture, as page_probe.mjs measures it in the page.
export const kReadingThePicture = `${kTest} reading the picture`;

// Observes the long tasks of every document `page` opens from now on.
export async function ObserveLongTasks(page) {
  await page.evaluateOnNewDocument(() => {
    window.zefLongTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.zefLongTasks.push({ at: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
}

// The long tasks observed in `page` since the last call, each as { at, duration, audioStart, test, own }:
// its start (in the page's time, from the start of its load) and length, the spans of the browser's
// audio start and of the test's reading inside it, and what is left, the page's own; all in ms.
export async function TakeLongTasks(page) {
  return page.evaluate((audioName, testPrefix) => {
    // A span is inside a task when it starts and ends within it, to the millisecond the task is told in.
    const spans = performance.getEntriesByType('measure');
    return window.zefLongTasks.splice(0).map(({ at, duration }) => {
      const inside = spans.filter((s) => s.startTime >= at - 1 && s.startTime + s.duration <= at + duration + 1);
      const sum = (named) => inside.filter((s) => named(s.name)).reduce((total, s) => total + s.duration, 0);
      const audioStart = sum((name) => name === audioName);
      const test = sum((name) => name.startsWith(testPrefix));
      return { at, duration, audioStart, test, own: duration - audioStart - test };
    });
  }, kAudioContext, kTest);
}

// What `tasks` (from TakeLongTasks) come to: how many, the most of the page's own work in one of them,
// each start of the browser's audio service in them (a sentence each), and the first task that holds
// more than 50 ms of the page's own work, as a sentence, if there is one.
export function LongTaskReport(tasks) {
  const over = tasks.find((t) => t.own > kLongestTaskMillis);
  const longest = tasks.reduce((most, t) => Math.max(most, t.own), 0);
  const starts = tasks.filter((t) => t.audioStart > 0)
    .map((t) => `${t.audioStart.toFixed(0)} ms of a ${t.duration.toFixed(0)} ms task, ${t.at.toFixed(0)} ms after the page began to load`);
  const fault = over && `a main-thread task of the page's own of ${over.own.toFixed(0)} ms, ${over.at.toFixed(0)} ms after ` +
                        `the page began to load (the task ${over.duration.toFixed(0)} ms, the browser's audio start in it ` +
                        `${over.audioStart.toFixed(0)} ms, the test's reading ${over.test.toFixed(0)} ms)`;
  return { count: tasks.length, longest, starts, fault };
}
