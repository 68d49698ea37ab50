// The page around the program: it decides no behaviour of the game, and states no rule of it. It
// carries keys in and pictures and sound out, and asks the program for what it needs to know. Its
// jobs are modules of their own: the picture, the player's input, the sound, the runs, the page's
// chrome, links, the hall of fame and everyone's boards on a server; here they meet as ZefPage, which
// the program calls (host/web/page_*.cpp) and which a test may read.
import { Ask, Load, program } from './program.js';
import * as runs from './run.js';
import * as input from './input.js';
import * as sound from './sound.js';
import * as picture from './picture.js';
import * as chrome from './chrome.js';
import * as links from './links.js';
import './hall.js';
import './boards.js';

const { run } = runs;

// The device stands still while the machine does: a hidden tab, a paused replay.
function Hold() {
  sound.Hold(document.hidden || (run.replaying && run.controls.paused));
}
runs.On('changed', Hold);
runs.On('began', () => sound.Begin());
runs.On('ended', () => {
  picture.Keep();
  input.Ended();
  sound.End();
});
document.addEventListener('visibilitychange', (e) => {
  runs.Wake();
  if (document.hidden) input.Lose(e);
  Hold();
});

// Offline after the first visit, from the service worker's cache (sw.js). A page opened from a file, or
// in a frame without storage of its own, plays as well without one.
window.addEventListener('load', () => {
  if (!/^https?:$/.test(location.protocol)) return;
  try {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  } catch { /* no service workers here */ }
});

window.ZefPage = {
  // The keys (page_keys.cpp).
  nextKey: input.NextKey,
  deviceField: input.deviceField,
  describeKeys: input.Describe,
  get pads() { return input.Pads(); },
  readingLine: input.ReadingLine,
  // The runs (page_run.cpp).
  takeStart: runs.TakeStart,
  goOn: input.AskStart,  // the program's keyboard core took a key to go on with, while no program runs
  toggleFullscreen: chrome.ToggleFullscreen,
  get tracing() { return window.zefTraceRuns === true; },  // a developer's: set before a run starts
  programBegan: runs.Began,
  programEnded: runs.Ended,
  controls: run.controls,
  waitingForKeys: (waiting) => runs.Update('waiting', waiting),
  shareable: (shareable) => runs.Update('shareable', shareable),
  flightUnderWay: (underWay) => runs.Update('flightUnderWay', underWay),
  sleep: runs.Sleep,
  // The picture (page_picture.cpp).
  present: picture.Present,
  showBorder: picture.ShowBorder,
  showPadKeyboard: picture.ShowPadKeyboard,
  get frameMillis() { return picture.display.frameMillis; },
  // The sound (page_sound.cpp).
  describeSound: sound.Describe,
  sampleRate: sound.SampleRate,
  playSamples: sound.Play,
  cutSound: sound.Cut,

  // What a test, or a developer in the browser's console, reads of the page.
  get loaded() { return program.loaded; },
  get state() { return run.state; },
  get replaying() { return run.replaying; },
  get waiting() { return run.waiting; },
  replay: run.controls,
  get touching() { return input.Touching(); },
  get picture() { return picture.Image(); },
  get padKeyboard() { return picture.PadKeyboardLabel(); },
  shared: links.Shared,
  watchedScript: links.WatchedScript,
  // With `zefTraceRuns = true` set before a run starts, the page keeps the run's trace, as `--out`
  // writes it natively; ZefPage.trace() gives the latest run's.
  trace: () => {
    const traced = Ask('ZefLatestTrace');
    return traced.ok ? traced.text : null;
  },
};

picture.LayOut();
chrome.ShowLines();
Load();
