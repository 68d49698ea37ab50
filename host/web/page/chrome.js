// The page around the picture: the line that says what the page is doing, the help for the device in
// hand (only what works there), the start line, and fullscreen where the page may have it.
import { program, WhenLoaded } from './program.js';
import { On, run } from './run.js';
import { input, Touching } from './input.js';
import * as picture from './picture.js';

const status = document.getElementById('status');
const help = document.getElementById('help');
const fullscreenButton = document.getElementById('fullscreen');

let note = '';  // a line of the page's own: what became of a link, a replay, a share

// An iframe that does not allow fullscreen gets no button for it, and no word of it.
const fullscreen = document.fullscreenEnabled === true;
fullscreenButton.hidden = !fullscreen;
export function ToggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (document.body.requestFullscreen) document.body.requestFullscreen().catch(() => {});
}
if (fullscreen) {
  fullscreenButton.addEventListener('click', ToggleFullscreen);
  document.getElementById('monitor').addEventListener('dblclick', ToggleFullscreen);
}

export function ShowLines() {
  const act = Touching() ? 'Tap the picture' : input.padSeen ? 'Press a key or a pad\'s button, or click' : 'Press a key or click';
  const next = run.nextStart ? `${act} to watch it.` : run.state === 'ended' ? `${act} to play again.` : `${act} to play.`;
  status.textContent = !program.loaded ? 'Loading ZEF Pilot\u2026'
                     : note ? note + (run.state === 'running' ? '' : ' ' + next)
                     : run.state === 'ended' ? `The game has ended. ${next}` : '';
  help.textContent = Touching()
    ? 'The arrows steer, Fire shoots, Enter confirms, Esc skips; the device\'s keyboard types at the prompts.'
    : 'Arrow keys steer, Space fires, Enter confirms, Esc skips' + (fullscreen ? '; double click for fullscreen.' : '.');
  if (run.state !== 'idle') return;
  const what = run.nextStart ? 'to watch the replay' : 'to start';
  picture.ShowLine(!program.loaded ? 'Loading\u2026' : Touching() ? `Tap ${what}` : `Press a key or click ${what}`);
}

// A line of the page's own for the status line ('' for none).
export function Say(text) {
  note = text;
  ShowLines();
}

On('changed', ShowLines);
On('began', (isReplay) => { if (!isReplay) note = ''; });
On('ended', (wasReplay, how) => { if (wasReplay) note = how; });
WhenLoaded(ShowLines);
