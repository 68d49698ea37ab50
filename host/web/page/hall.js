// The hall of fame beside the picture: the best flights of each board, each one a replay to watch or
// share. This browser's board keeps its flights in the browser's storage, takes the player's own and
// imports the files another browser exported, each flight checked by the program, which replays it,
// before it enters (host/web/page_hall.h). A board that keeps its flights elsewhere joins it beside
// this one (AddBoard). Nothing of an entry reaches the page as HTML: it is shown as text only.
import { Ask, Call } from './program.js';
import { On, run } from './run.js';
import { Inflate, Offer, OpenLink, PageAddress, SharedFragment } from './links.js';
import { Load, Store } from './storage.js';

const hall = document.getElementById('hall');
const boardTabs = document.getElementById('hallboards');
const hallRows = document.getElementById('hallrows');
const hallNote = document.getElementById('hallnote');
const hallFile = document.getElementById('hallfile');
const tools = document.getElementById('halltools');

const Note = (text) => { hallNote.textContent = text; };

// A board: its name, its rows (pilot, callsign, score, rank, date and link each; `rows` may throw an
// Error that says why it has none), and what it lets the player do besides watching and sharing
// (`tools`: export and import).
const kHallKey = 'zefpilot.hall';
const HallText = () => Load(kHallKey) ?? '';
const thisBrowser = {
  name: 'This browser',
  rows: async () => JSON.parse(Ask('ZefHallRows', HallText()).text),
  tools: true,
};
const boards = [thisBrowser];
let shown = thisBrowser;

export function AddBoard(board) {
  boards.push(board);
  Refresh();
}

// The board shown, again: its rows may have changed.
export function Refresh() {
  if (!hall.hidden) Show();
}

function Button(label, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  b.addEventListener('click', onClick);
  return b;
}

// A replay takes the place of any run but a flight under way.
function Watch(link) {
  if (run.flightUnderWay) {
    Note('Finish your flight first: a replay takes its place.');
    return;
  }
  OpenLink(link, true);
}

let shows = 0;  // the latest showing: a board that answers late is not shown over a later one
let rendered = null;  // the board whose rows stand in the list
async function Show() {
  const showing = ++shows;
  if (shown !== rendered) hallRows.replaceChildren();
  rendered = shown;
  boardTabs.replaceChildren(...(boards.length > 1 ? boards.map((board) => {
    const tab = Button(board.name, () => { shown = board; Show(); });
    tab.setAttribute('aria-pressed', String(board === shown));
    return tab;
  }) : []));
  tools.hidden = !shown.tools;
  let rows;
  try {
    rows = await shown.rows();
  } catch (e) {
    if (showing === shows) hallRows.textContent = e.message;
    return;
  }
  if (showing !== shows) return;
  hallRows.replaceChildren();
  for (const row of rows) {
    const item = document.createElement('li');
    const score = document.createElement('span');
    score.className = 'score';
    score.textContent = String(row.score);
    const who = document.createElement('div');
    who.textContent = `${row.pilot} \u201c${row.callsign}\u201d`;
    const what = document.createElement('div');
    what.textContent = `${row.rank}, ${row.date}`;
    const actions = document.createElement('div');
    actions.className = 'actions';
    actions.append(Button('Watch', () => Watch(row.link)), Button('Share', () => Offer(PageAddress() + row.link, 'this flight')));
    item.append(score, ' ', who, what, actions);
    hallRows.append(item);
  }
  if (rows.length === 0) hallRows.textContent = 'No flights yet: fly one to its debriefing.';
}

function Keep(text) {
  Store(kHallKey, text);
  if (shown === thisBrowser) Refresh();
}

function Open(open) {
  hall.hidden = !open;
  document.body.classList.toggle('hall-open', open);
  Refresh();
}
document.getElementById('hallbutton').addEventListener('click', () => Open(hall.hidden));
document.getElementById('hallclose').addEventListener('click', () => Open(false));

document.getElementById('hallexport').addEventListener('click', () => {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([HallText()], { type: 'text/plain' }));
  a.download = 'zefpilot-hall-of-fame.txt';
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 0);
});
document.getElementById('hallimport').addEventListener('click', () => hallFile.click());
// The program reads the file once and keeps it; each flight is then inflated here and played again
// there, headless, before it enters: a score stands only as what its recording plays to.
hallFile.addEventListener('change', async () => {
  const file = hallFile.files[0];
  hallFile.value = '';
  if (!file) return;
  const size = Ask('ZefHallImportSize', file.size);
  if (!size.ok) return Note(size.text);
  const read = Ask('ZefHallImportRead', await file.text());
  if (!read.ok) return Note(read.text);
  const count = Number(read.text);
  Note(`Checking ${count} flights by replaying them\u2026`);
  for (let i = 0; i < count; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    const deflated = Ask('ZefHallImportDeflated', i);
    if (!deflated.ok) continue;
    const { bytes, how } = await Inflate(deflated.bytes, Call('ZefMaxRecordingBytes'));
    const checked = Ask('ZefHallImportCheck', i, bytes, how, HallText());
    if (checked.ok) Keep(checked.text);
  }
  Note(Ask('ZefHallImportSummary').text);
});

// The player's flight enters this browser's board once it has ended, when it is among the best.
On('ended', async (wasReplay, how, flown) => {
  if (wasReplay || !flown) return;
  try {
    const entered = Ask('ZefHallEnterLatest', HallText(), await SharedFragment());
    if (!entered.ok) return;
    Keep(entered.text);
    Note('Your flight is in the hall of fame.');
  } catch (e) {
    Note(e.message);
  }
});
