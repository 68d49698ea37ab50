// Everyone's hall of fame, on a zefpilot-server (docs/server.md): its boards beside this browser's, a
// finished flight sent to it, and the flight of the day. The page's address may name the hall
// (?hall=URL); else the page's own site is one when its files say so (zefpilot-server sends them with
// a Zefpilot-Hall header), and a page of plain files asks nothing of any. What enters, its place, the
// day and the time of day its flight starts at are the server's: the page asks for them and shows
// its answers and its reasons as text only.
import { Ask, Pass, WhenLoaded } from './program.js';
import { AskToStart, On, Steer, run } from './run.js';
import { Say } from './chrome.js';
import { AddBoard, Refresh } from './hall.js';
import { DescribeReplay, LinkToShare, OnReplayOpened, OnShareOffered, PageAddress, WatchedScript } from './links.js';
import * as sound from './sound.js';

const sendButton = document.getElementById('send');
const todayButton = document.getElementById('today');

let hall = null;  // the hall's address, ending in '/', once the page knows it

const IsWeb = (url) => /^https?:$/.test(url.protocol);
function Folder(url) {
  if (!url.pathname.endsWith('/')) url.pathname += '/';
  url.search = '';
  url.hash = '';
  return url;
}

// The hall that the page's address names, if it names one.
function Named() {
  const named = new URLSearchParams(location.search).get('hall');
  if (!named) return null;
  try {
    const url = new URL(named, location.href);
    return IsWeb(url) ? Folder(url) : null;
  } catch {
    return null;
  }
}

// The page's own site, when it says it keeps the boards. The page's file is asked of the browser's own
// cache, which holds it since the page was loaded, or else of its service worker, which kept it with its
// headers: no round trip to the site, and a page played offline still knows where its boards were.
async function OwnSite() {
  if (!IsWeb(location)) return null;
  try {
    const response = await fetch(PageAddress(), { cache: 'force-cache' });
    // Read to its end, which lets the request go: one left open is cut off when the page is left.
    await response.arrayBuffer();
    const said = response.headers.get('Zefpilot-Hall');
    return said === null ? null : Folder(new URL(said, response.url));
  } catch {
    return null;
  }
}

// An answer of the hall's API: its status and its JSON; status 0 when the hall cannot be reached.
async function Api(path, init = {}) {
  try {
    const response = await fetch(new URL(path, hall), { credentials: 'omit', cache: 'no-store', ...init });
    return { status: response.status, json: await response.json().catch(() => null) };
  } catch {
    return { status: 0, json: null };
  }
}
// Why an answer is not the one asked for: the server's own sentence, or that it cannot be reached and
// what the player may do (`meanwhile`), or what little can be said without either.
function Reason({ status, json }, meanwhile) {
  if (status === 0) return `The hall of fame at ${hall.host} cannot be reached: ${meanwhile}`;
  return typeof json?.error === 'string' ? json.error : `The hall of fame at ${hall.host} answered ${status}, with no reason.`;
}

// A board of the hall's: rows as this browser's board has them, or an Error that says why it has none.
function Board(name, board) {
  const date = (received) => `${received.slice(0, 10)} ${received.slice(11, 16)} UTC`;
  return {
    name,
    rows: async () => {
      const answer = await Api(`api/hall?board=${board}&limit=10`);
      if (answer.status !== 200 || !Array.isArray(answer.json?.entries)) {
        throw new Error(Reason(answer, 'its boards are back once it is, and this browser\'s is here meanwhile.'));
      }
      return answer.json.entries.map((e) => ({
        pilot: String(e.pilot), callsign: String(e.callsign), score: e.score, rank: String(e.rank),
        date: date(String(e.received)), link: String(e.link),
      }));
    },
  };
}

// The day's flight: the day and the start time of day every flight of it starts at.
async function Challenge() {
  const answer = await Api('api/challenge');
  if (answer.status !== 200 || typeof answer.json?.start !== 'string') {
    throw new Error(Reason(answer, 'the flight of the day is to be had once it is.'));
  }
  return { day: String(answer.json.day), start: answer.json.start };
}

// --- Sending a finished flight ---

function Placed({ entry, place }) {
  const day = place.day ? `, and place ${place.day} of the flight of the day ${entry.day}` : '';
  return `Your flight is in the hall of fame at ${hall.host}: place ${place.all} of everyone's${day}.`;
}

async function Send() {
  sendButton.disabled = true;
  try {
    const link = await LinkToShare();
    Say(`Sending the flight to the hall of fame at ${hall.host}\u2026`);
    const answer = await Api('api/flights', { method: 'POST', body: link });
    if (answer.status === 201 && answer.json?.entry && answer.json?.place) {
      Say(Placed(answer.json));
      Refresh();
    } else {
      Say(Reason(answer, 'send the flight again once it is.'));
    }
  } catch (e) {
    Say(e.message);
  } finally {
    sendButton.disabled = false;
  }
}
sendButton.addEventListener('click', Send);
let shareOffered = false;
const OfferSend = () => { sendButton.hidden = !shareOffered || !hall; };
OnShareOffered((offered) => {
  shareOffered = offered;
  OfferSend();
});

// --- The flight of the day ---

let day = null;          // the day whose flight the page asked the program for, until it begins
let leftForDay = false;  // the page left a run to start it

// Starts the program at the day's time (page_run.h's ZefStartAt), wherever no flight is under way: a
// program at its menu, or a replay, gives way to it.
async function FlyTheDay() {
  sound.Wake();
  if (run.flightUnderWay) return Say('Finish your flight first: the flight of the day takes its place.');
  let challenge;
  try {
    challenge = await Challenge();
  } catch (e) {
    return Say(e.message);
  }
  if (run.flightUnderWay) return;
  const asked = Ask('ZefStartAt', challenge.start);
  if (!asked.ok) return Say(asked.text);
  day = challenge;
  if (run.state === 'running') {
    leftForDay = true;
    Steer({ leave: true });
  } else {
    AskToStart('player', false);
  }
}
todayButton.addEventListener('click', FlyTheDay);
On('ended', () => {
  if (!leftForDay) return;
  leftForDay = false;
  AskToStart('player', false);
});
On('began', (isReplay) => {
  if (!isReplay && day) Say(`The flight of the day ${day.day}: every pilot starts it at ${day.start}.`);
  day = null;
});

// A replay that starts at today's time is today's flight, as the replay's bar says.
OnReplayOpened(async (script) => {
  if (!hall) return;
  const today = await Challenge().catch(() => null);
  if (today && script === WatchedScript() && Pass('ZefRecordingStartsAt', script, today.start) === 1) {
    DescribeReplay(`Replay of the flight of the day ${today.day}`);
  }
});

async function Find() {
  hall = Named() ?? await OwnSite();
  if (!hall) return;
  AddBoard(Board('Everyone', 'all'));
  AddBoard(Board('Today', 'today'));
  OfferSend();
  WhenLoaded(() => { todayButton.hidden = false; });
}
if (document.readyState === 'complete') Find(); else window.addEventListener('load', Find);
