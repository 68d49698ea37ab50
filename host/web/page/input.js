// The player's keys, as they come: the keyboard, the touch screen's buttons (which the program names),
// the device's own keyboard at the line editor, the game pads. The page passes every event on, whether
// a program runs or not; the program's keyboard core decides what each does (host/live/keyboard_core.h),
// and which key starts the next program. A click or a tap starts one unless one runs.
import { AskToStart, Changed, Wake, run } from './run.js';
import * as sound from './sound.js';

const monitor = document.getElementById('monitor');
const touch = document.getElementById('touch');
const typing = document.getElementById('typing');

export const input = {
  padSeen: false,  // a game pad has been connected
};
export const Touching = () => touch.classList.contains('shown');
export const deviceField = typing;

// The keys the game uses do not scroll or act on the page: the program names them (Describe).
let gameCodes = new Set();
const keys = [];  // the key events for the program, as they came: it decides what each does
let typingWanted = false;  // the line editor waits: the device's keyboard is wanted

// Every key event goes to the program as it came, repeats and all, and so does the page losing the
// focus or its tab hidden, at which the program lets go of every key held.
function Push(e) {
  keys.push(e);
  Wake();
}
export const NextKey = () => keys.shift();
export const Lose = Push;

// The player asks for a program (`byPad`: with a pad's button): it starts unless one runs.
export function AskStart(byPad = false) {
  if (run.state === 'running') return false;
  AskToStart(byPad ? 'pad' : 'player');
  return true;
}
// A click or a tap, which may also start the sound.
function Gesture() {
  sound.Wake();
  return AskStart();
}

// The touch overlay stands below the picture, or beside it in landscape.
function PlaceTouch() {
  document.body.classList.toggle('side', Touching() && window.innerWidth > window.innerHeight * 1.3);
}
window.addEventListener('resize', PlaceTouch);

// A keyboard or a pad in use: the touch overlay goes, and the picture takes its room.
function HideTouch() {
  if (!Touching()) return;
  touch.classList.remove('shown');
  PlaceTouch();
  Changed();
}

function OnKeyDown(e) {
  if (e.target === typing) return;
  if (gameCodes.has(e.code)) e.preventDefault();
  HideTouch();
  sound.Wake();
  Push(e);
}
function OnKeyUp(e) {
  if (e.target === typing) return;
  if (gameCodes.has(e.code)) e.preventDefault();
  Push(e);
}
window.addEventListener('keydown', OnKeyDown);
window.addEventListener('keyup', OnKeyUp);
window.addEventListener('blur', Push);
monitor.addEventListener('pointerdown', () => {
  if (!Touching()) monitor.focus();
  Gesture();
});

// Touch: the overlay's buttons are keys held down while a finger is on them. The buttons follow the
// finger that began on one: slid off a button it lets it go, slid onto another it presses that one.
if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) touch.classList.add('shown');
PlaceTouch();
const steering = new Set();  // the fingers that began on a button, while they touch
const lifted = (e) => steering.delete(e.pointerId);
window.addEventListener('pointerup', lifted);
window.addEventListener('pointercancel', lifted);
function AddTouchButton({ code, label, group, row, column }) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.code = code;
  button.textContent = label;
  button.style.gridRow = String(row + 1);
  button.style.gridColumn = String(column + 1);
  touch.children[group].appendChild(button);
  const fingers = new Set();
  const on = (e) => {
    e.preventDefault();
    fingers.add(e.pointerId);
    Push(new KeyboardEvent('keydown', { code }));
  };
  const off = (e) => {
    if (!fingers.delete(e.pointerId) || fingers.size > 0) return;
    e.preventDefault();
    Push(new KeyboardEvent('keyup', { code }));
  };
  button.addEventListener('pointerdown', (e) => {
    // A touch is held by the element it began on; let go, the finger meets the buttons it slides onto.
    if (button.hasPointerCapture(e.pointerId)) button.releasePointerCapture(e.pointerId);
    if (Gesture()) {
      e.preventDefault();
      return;
    }
    steering.add(e.pointerId);
    on(e);
  });
  button.addEventListener('pointerenter', (e) => {
    if (steering.has(e.pointerId)) on(e);
  });
  button.addEventListener('pointerup', off);
  button.addEventListener('pointercancel', off);
  button.addEventListener('pointerleave', off);
}

// What the program tells of its keys, once: the codes it takes and the touch screen's buttons.
export function Describe({ gameCodes: codes, touchButtons }) {
  gameCodes = new Set(codes);
  for (const button of touchButtons) AddTouchButton(button);
}

// The device's own keyboard types into a hidden field while the program waits for keys: what it
// inserts there, which stays empty, and its keys go to the program as they come.
typing.addEventListener('beforeinput', (e) => {
  e.preventDefault();
  Push(e);
});
typing.addEventListener('keydown', Push);
typing.addEventListener('keyup', Push);
// The device's keyboard belongs to the line editor: at other waits it would only cover the buttons.
export function ReadingLine(reading) {
  if (reading === typingWanted) return;
  typingWanted = reading;
  if (!Touching()) return;
  if (reading) typing.focus({ preventScroll: true }); else typing.blur();
}
// A tap on the picture takes the focus; the line editor wants it back for the device's keyboard.
monitor.addEventListener('click', () => {
  if (typingWanted && Touching()) setTimeout(() => typing.focus({ preventScroll: true }), 0);
});
// A program's end puts the device's keyboard away.
export function Ended() {
  typingWanted = false;
  typing.blur();
}

// The game pads, read at every display refresh while one is there and handed to the program each as
// it is (the program takes them together; host/live/pad_input.cpp says what each button does, and
// which starts a program).
let pads = [];  // each standard pad as it was last read: its buttons (bit n: button n) and left stick
let padsTaken = true;  // the program has read `pads` since the last reading
export function Pads() {
  padsTaken = true;
  return pads;
}
const kIdlePadMillis = 50;
let padsPolled = false;
function PollGamepads() {
  padsPolled = false;
  if (!navigator.getGamepads) return;
  const now = [];
  for (const p of navigator.getGamepads()) {
    if (!p || p.mapping !== 'standard') continue;
    let buttons = 0;
    p.buttons.forEach((b, i) => { if (b.pressed && i < 32) buttons |= 1 << i; });
    now.push({ index: p.index, buttons: buttons >>> 0, x: p.axes[0], y: p.axes[1] });
  }
  const before = (index) => pads.find((q) => q.index === index) ?? { buttons: 0, x: 0, y: 0 };
  // A button stays pressed until the program has seen it: pressed before the program has loaded, or
  // between two of its looks, it still reaches it.
  if (!padsTaken) for (const p of now) p.buttons = (p.buttons | before(p.index).buttons) >>> 0;
  // A new button is a gesture, which may start the sound; what it does is the program's.
  if (now.some((p) => (p.buttons & ~before(p.index).buttons) !== 0)) sound.Wake();
  // A pad in use takes the overlay's place; one that only lies connected leaves it.
  const used = now.some((p) => { const q = before(p.index); return p.buttons !== q.buttons || p.x !== q.x || p.y !== q.y; });
  if (used) HideTouch();
  if (used || now.length !== pads.length) Wake();
  pads = now;
  padsTaken = false;
  const connected = now.length > 0;
  if (connected && !input.padSeen) {
    input.padSeen = true;
    Changed();
  }
  // A pad is read at every display refresh while a program runs and one is there, and 20 times a
  // second while none runs, which still sees the shortest press; nothing runs for a page without one.
  if (connected) SchedulePadPoll();
}
function SchedulePadPoll() {
  if (padsPolled) return;
  padsPolled = true;
  if (run.state === 'running') requestAnimationFrame(PollGamepads); else setTimeout(PollGamepads, kIdlePadMillis);
}
window.addEventListener('gamepadconnected', SchedulePadPoll);
PollGamepads();
