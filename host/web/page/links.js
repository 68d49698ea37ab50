// A played flight as something to send and to watch: replay links, made and read by the program with
// the browser's own deflate streams between its steps (host/web/page_links.h); the replay's bar; and
// "Share this flight". Nothing of a link reaches the page as HTML: it is shown as text only.
import { Answered, Ask, Call, Pass, WhenLoaded } from './program.js';
import { AskToStart, On, Steer, Wake, run } from './run.js';
import { Say } from './chrome.js';
import { Touching } from './input.js';
import * as sound from './sound.js';

const replayBar = document.getElementById('replaybar');
const pauseButton = document.getElementById('pause');
const rateButtons = [...replayBar.querySelectorAll('[data-rate]')];
const replayLabel = replayBar.querySelector('.label');
const shareButton = document.getElementById('share');
const linkField = document.getElementById('link');

async function Deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The bytes that `deflated` inflates to, and how inflating ended (replay_link.h's Inflated: 0 whole,
// 1 no deflate stream or one cut short, 2 stopped past `limit` bytes, so that a small link never grows
// large). What the bytes are worth is the program's to judge.
export async function Inflate(deflated, limit) {
  const reader = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let size = 0;
  let how = 0;
  for (;;) {
    let read;
    try {
      read = await reader.read();
    } catch {
      how = 1;
      break;
    }
    if (read.done) break;
    size += read.value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      how = 2;
      break;
    }
    chunks.push(read.value);
  }
  const bytes = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return { bytes, how };
}

export const PageAddress = () => location.href.split('#')[0];
const IsLink = (text) => Pass('ZefIsReplayLink', text) === 1;

// The fragment of the link to the player's run: standing at its debriefing, or the latest ended.
export async function SharedFragment() {
  const bytes = Answered(Ask('ZefSharedRunBytes')).bytes;
  return Answered(Ask('ZefFragmentOf', await Deflate(bytes))).text;
}

// --- Watching a replay ---

let watching = null;     // the replay the page plays: its link and its recording's bytes
let afterRun = null;     // what follows a run that a button left: 'restart' (the replay) or 'fly'
const opened = [];       // who hears of each replay read: with its recording as the program reads it
export const OnReplayOpened = (f) => opened.push(f);
// What the replay's bar says of the replay watched (boards.js: the flight of the day).
export function DescribeReplay(text) {
  replayLabel.textContent = text;
}

// Hands the recording to the program for the next start; false, with the message said, when refused.
function HandOver() {
  const taken = Ask('ZefStartReplay', watching.bytes, watching.how);
  if (!taken.ok) Say(taken.text);
  else watching.script = taken.text;
  return taken.ok;
}
function ShowBar() {
  replayBar.hidden = !watching;
  pauseButton.textContent = run.controls.paused ? 'Play' : 'Pause';
  for (const button of rateButtons) button.setAttribute('aria-pressed', String(Number(button.dataset.rate) === run.controls.rate));
}
function Watching(replay) {
  watching = replay;
  run.nextStart = replay ? () => (HandOver() ? 'replay' : null) : null;
  ShowBar();
}
function StopWatching() {
  Watching(null);
  if (IsLink(location.hash)) history.replaceState(null, '', PageAddress());
}

// Reads `link` and makes it the replay that the next gesture (or `now`) starts; says what is wrong
// with a link it refuses. A gesture meanwhile waits for it.
export async function OpenLink(link, now = false) {
  Say('Reading the replay link\u2026');
  ++run.holdStarts;
  try {
    const deflated = Ask('ZefLinkDeflated', link);
    if (!deflated.ok) throw new Error(deflated.text);
    watching = { link, ...await Inflate(deflated.bytes, Call('ZefMaxRecordingBytes')) };
    if (!HandOver()) {
      Watching(null);
      return;
    }
    Watching(watching);
    DescribeReplay('Replay');
    Say('A replay of a flight.');
    for (const f of opened) f(watching.script);
    if (now) WatchNow();
  } catch (e) {
    Watching(null);
    Say(e.message);
  } finally {
    // A gesture that waited for the link starts what it now holds.
    --run.holdStarts;
    Wake();
  }
}

// Watches the replay now (a button's click, a gesture that opens the audio device): a running
// program is left first.
function WatchNow() {
  sound.Wake();
  if (run.state === 'running') {
    afterRun = 'restart';
    Steer({ leave: true });
  } else if (watching && HandOver()) {
    AskToStart('replay', false);
  }
}

pauseButton.addEventListener('click', () => {
  if (run.replaying) Steer({ paused: !run.controls.paused });
});
for (const button of rateButtons) {
  button.addEventListener('click', () => {
    if (run.replaying) Steer({ rate: Number(button.dataset.rate) });
  });
}
document.getElementById('restart').addEventListener('click', WatchNow);
document.getElementById('flyit').addEventListener('click', () => {
  sound.Wake();
  if (run.replaying) {
    afterRun = 'fly';
    Steer({ leave: true });
    return;
  }
  StopWatching();
  AskToStart('player', false);
});

// --- Sharing ---

let shared = '';  // the link last offered
export const Shared = () => shared;
// "Share this flight" offered or taken back; who hears of it (boards.js offers a send beside it).
const offers = [];
export const OnShareOffered = (f) => offers.push(f);
function OfferShare(offered) {
  if (shareButton.hidden === !offered) return;
  shareButton.hidden = !offered;
  for (const f of offers) f(offered);
}
// The link that "Share this flight" shares: the replay's watched, else the player's flight as it stands
// at its debriefing or as it ended.
export const LinkToShare = async () => watching ? watching.link : await SharedFragment();
export async function Offer(link, what) {
  shared = link;
  linkField.value = link;
  linkField.hidden = false;
  try {
    if (navigator.share && Touching()) {
      await navigator.share({ title: 'ZEF Pilot', text: `Watch ${what} in ZEF Pilot`, url: link });
      Say(`The link to ${what} is shared.`);
    } else {
      await navigator.clipboard.writeText(link);
      Say(`The link to ${what} is copied (${link.length} characters).`);
    }
  } catch (e) {
    if (e.name === 'AbortError') return;
    linkField.select();
    Say(`Copy the link to ${what} from the box beside the button.`);
  }
}
shareButton.addEventListener('click', async () => {
  try {
    const link = await LinkToShare();
    await Offer(link.startsWith('#') ? PageAddress() + link : link, watching ? 'this flight' : 'your flight');
  } catch (e) {
    Say(e.message);
  }
});

// --- The page's runs ---

On('began', (isReplay) => {
  OfferShare(false);
  linkField.hidden = true;
  if (isReplay) Say('');
  else if (watching) StopWatching();
  ShowBar();
});
On('ended', (wasReplay, how, flown) => {
  const next = afterRun;
  afterRun = null;
  if (next === 'restart' && watching) {
    if (HandOver()) AskToStart('replay', false);
    return;
  }
  if (next === 'fly') {
    StopWatching();
    AskToStart('player', false);
    return;
  }
  // A link offered at the debriefing is of the run so far: the whole run's is made anew.
  linkField.hidden = true;
  OfferShare(flown);
  // The replay watched stays, for Restart and to share; a gesture starts a flight.
  if (wasReplay) run.nextStart = null;
  ShowBar();
});
On('changed', ShowBar);
// A flight standing at its debriefing can be shared as far as it has gone.
On('changed', () => {
  if (run.state === 'running') OfferShare(run.shareable && !run.replaying);
});

WhenLoaded(() => {
  if (IsLink(location.hash)) OpenLink(location.hash);
});
window.addEventListener('hashchange', () => {
  if (IsLink(location.hash) && !run.replaying && (!watching || watching.link !== location.hash)) OpenLink(location.hash);
});
// The recording a link gave, as the program reads it: the same script whoever made the link.
export const WatchedScript = () => watching?.script ?? null;
