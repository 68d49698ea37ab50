// The program's runs in the page: who asks for the next start and what it plays, a run under way and
// how the player steers it, its end; and the program's sleeps, each a turn of the browser's own.

const listeners = { began: [], ended: [], changed: [] };

export const run = {
  state: 'idle',           // idle: the start line; running; ended: the last screen stays
  replaying: false,        // the running program plays a recording's keys
  // How the player steers the run (the program reads it): a replay's pause and speed, and leaving it.
  controls: { paused: false, rate: 1, leave: false },
  waiting: false,          // the program waits for keys with no time limit
  shareable: false,        // the player's run stands at its debriefing, which a link can share
  flightUnderWay: false,   // a pilot has signed in and the flight is not yet rated
  nextStart: null,         // what a gesture starts instead of a flight (links.js): gives 'replay' or null
  holdStarts: 0,           // while above 0, a gesture waits: the page is reading what it would start
};

// `f` is called when a run begins (with whether it is a replay), ends (with whether it was, how it
// ended and whether it flew a flight), or when what the page shows of it changed.
export const On = (event, f) => listeners[event].push(f);
const Tell = (event, ...args) => { for (const f of listeners[event]) f(...args); };
export const Changed = () => Tell('changed');

// The program sleeps until its time or until something happens during the sleep that it must see. In
// a task that is long already (the one that opens the audio), it sleeps on, and goes on in the next.
let wake = null;
let sleepingOn = false;
export function Wake() {
  if (wake && !sleepingOn) wake();
}
export function GoOnInTheNextTask() {
  sleepingOn = true;
  setTimeout(() => {
    sleepingOn = false;
    Wake();
  }, 0);
}

// Who asked for the next program: the player's gesture ('player', or 'pad' for a pad's button), which
// the program takes when it next asks, even one that came before it had loaded; or the page itself,
// which names what it starts.
let asked = null;
export function AskToStart(who, byGesture = true) {
  asked = { who, byGesture };
  Wake();
}

// The program asks who wants the next start: 0 nobody, 1 the player, 2 a pad player, 3 the replay
// handed over. A gesture on a page that holds a replay starts it.
export function TakeStart() {
  if (!asked || run.holdStarts > 0) return 0;
  let { who } = asked;
  if (asked.byGesture && run.nextStart) who = run.nextStart() ?? who;
  asked = null;
  return who === 'replay' ? 3 : who === 'pad' ? 2 : 1;
}

// The run's controls: each change reaches the program at once, even while it stands still.
export function Steer(change) {
  Object.assign(run.controls, change);
  Wake();
  Changed();
}

export function Began(isReplay) {
  Object.assign(run, { state: 'running', replaying: isReplay, waiting: false, shareable: false, flightUnderWay: false });
  Object.assign(run.controls, { paused: false, rate: 1, leave: false });
  Tell('began', isReplay);
  Changed();
}

export function Ended(wasReplay, how, flown) {
  Object.assign(run, { state: 'ended', replaying: false, waiting: false, shareable: false, flightUnderWay: false });
  Tell('ended', wasReplay, how, flown);
  Changed();
}

// What the program tells of the run as it goes: `what` stands at `value` now.
export function Update(what, value) {
  if (run[what] === value) return;
  run[what] = value;
  Changed();
}

// One turn of the event loop for the program: a message, which no timer rule holds back.
const turns = new MessageChannel();
let turnDone = null;
turns.port1.onmessage = () => {
  if (turnDone) turnDone();
};

// Calls `f` in a task of its own `millis` from now; gives what cancels it. A timer that the program's
// last sleep set is held back to 4 ms (HTML's rule for timers set in timers); a task posted with a delay
// is not, where the browser has them, and it goes before the page's other tasks: the machine's time
// (its sound, above all) waits on it.
function After(millis, f) {
  if (window.scheduler?.postTask && window.TaskController) {
    const controller = new TaskController({ priority: 'user-blocking' });
    scheduler.postTask(f, { delay: millis, signal: controller.signal }).catch(() => {});
    return () => controller.abort();
  }
  const timer = setTimeout(f, millis);
  return () => clearTimeout(timer);
}

// Every sleep ends in a task of the browser's own (a timer, a message, a display frame or the event
// that wakes it), never at once: the program checks what is queued before it sleeps, and a loop of
// sleeps that need no turn of the event loop would freeze the tab. The browser holds timers back for a
// while after a touch (about 80 ms): a short sleep also ends at the first display frame
// past its time, so that a tap steers at once.
const kShortSleepMillis = 50;
export function Sleep(millis) {
  return new Promise((resolve) => {
    const due = performance.now() + millis;
    let cancel = null;
    let frame = 0;
    const done = () => {
      if (cancel) cancel();
      cancelAnimationFrame(frame);
      wake = null;
      turnDone = null;
      resolve();
    };
    wake = done;
    if (millis <= 0) {
      turnDone = done;
      turns.port2.postMessage(null);
      return;
    }
    cancel = After(millis, done);
    if (millis <= kShortSleepMillis) {
      const check = () => {
        if (performance.now() >= due) done(); else frame = requestAnimationFrame(check);
      };
      frame = requestAnimationFrame(check);
    }
  });
}
