// The picture: the program's screen on the canvas, the overscan around it, the pad's keyboard over it,
// laid out by the window's own rule (host/render/picture_layout.cpp) in the room the page leaves it,
// and drawn at most once a display frame.
import { Call, program } from './program.js';

const monitor = document.getElementById('monitor');
const main = document.getElementById('main');
const canvas = document.getElementById('screen');
const padKeys = document.getElementById('padkeys');
// A canvas in main memory: it is only ever written whole pixels, never drawn on by the GPU. It is
// desynchronized from the page's frames: what is drawn on it goes to the display as it is, without a
// frame of the whole page, so that a blink of the cursor costs little more than its own pixels.
const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true, desynchronized: true });
const padContext = padKeys.getContext('2d');

let size = { width: 640, height: 400 };  // the screen mode's
let pixels = 0;         // the painter's own pixels in the program's memory
let lastImage = null;   // an ended program's last picture: its own memory is the program's no longer
let prescale = { x: 1, y: 1 };
let placed = { x: 0, y: 0 };  // where the picture stands in the monitor, in CSS pixels
let padKeyboard = null;       // the pad's keyboard as shown: its place in the picture and its label

// The program's picture at the mode's own size, from which the canvas is enlarged, read where it is
// (the program's memory may move as it grows).
export function Image() {
  if (lastImage) return lastImage;
  return pixels ? new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, size.width * size.height * 4), size.width) : null;
}

// The time between two display refreshes, measured over a few of them; 0 until it is.
export const display = { frameMillis: 0 };
function MeasureFrames() {
  const deltas = [];
  let last = null;
  const step = (now) => {
    if (last !== null) deltas.push(now - last);
    last = now;
    if (deltas.length < 9) {
      requestAnimationFrame(step);
      return;
    }
    deltas.sort((a, b) => a - b);
    display.frameMillis = deltas[4];
  };
  requestAnimationFrame(step);
}
MeasureFrames();
document.addEventListener('visibilitychange', () => { if (!document.hidden) MeasureFrames(); });

// The room the picture has: the page's column, less what stands in it besides the picture, as the
// browser has laid it out (in CSS pixels).
function Room() {
  const px = (value) => parseFloat(value) || 0;
  let height = main.clientHeight;
  for (const child of main.children) {
    if (child === monitor || child.getClientRects().length === 0) continue;
    const style = getComputedStyle(child);
    height -= child.getBoundingClientRect().height + px(style.marginTop) + px(style.marginBottom);
  }
  return { width: main.clientWidth, height };
}

// The picture's place in the room, as the program has it: the frame of picture and overscan, the
// picture enlarged by whole multiples with the nearest pixel on the canvas, then smoothly the rest of
// the way by the browser, so that every screen mode stands at the same 4:3 size. Until the program
// has shown a picture, the start line takes the largest 4:3 room.
export function LayOut() {
  const dpr = window.devicePixelRatio || 1;
  const room = Room();
  const roomW = Math.floor(Math.max(100, room.width) * dpr);
  const roomH = Math.floor(Math.max(100, room.height) * dpr);
  if (!pixels || !program.loaded) {
    const w = Math.min(roomW, roomH * 4 / 3);
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (w * 3 / 4 / dpr) + 'px';
    return;
  }
  const at = Call('ZefLayOutPicture', roomW, roomH, size.width, size.height) >> 2;
  const [, , frameW, frameH, , , w, h, px, py, smooth] = HEAP32.subarray(at, at + 11);
  if (px !== prescale.x || py !== prescale.y || canvas.width !== size.width * px || canvas.height !== size.height * py) {
    prescale = { x: px, y: py };
    canvas.width = size.width * px;
    canvas.height = size.height * py;
    context.imageSmoothingEnabled = false;
    dirty = { first: 0, end: size.height };
    DrawSoon();
  }
  canvas.style.imageRendering = smooth ? 'auto' : 'pixelated';
  canvas.style.width = (w / dpr) + 'px';
  canvas.style.height = (h / dpr) + 'px';
  placed = { x: (frameW - w) / 2 / dpr, y: (frameH - h) / 2 / dpr };
  monitor.style.padding = `${placed.y}px ${placed.x}px`;
  PlacePadKeyboard();
}
// Whatever changes the room lays the picture out anew: the window, the column, a line or a bar that
// wraps, comes or goes.
const resized = new ResizeObserver(LayOut);
for (const element of [main, ...main.children]) if (element !== monitor) resized.observe(element);
window.addEventListener('resize', LayOut);

// What the program has handed over and the display does not show yet. It is drawn at once, unless the
// last drawing is less than a display frame old or the tab is hidden, and then at the next display
// frame: the canvas is drawn at most once a frame, and a blink costs no frame of the page.
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d', { alpha: false, willReadFrequently: true });
let dirty = null;     // the rows that changed
let border = null;    // the overscan's new colour
let drawing = false;  // waiting for the next display frame
let drawnAt = -Infinity;
function Draw() {
  drawing = false;
  drawnAt = performance.now();
  if (dirty && pixels) {
    const rows = dirty.end - dirty.first;
    sourceContext.putImageData(Image(), 0, 0, 0, dirty.first, size.width, rows);
    context.drawImage(source, 0, dirty.first, size.width, rows,
                      0, dirty.first * prescale.y, size.width * prescale.x, rows * prescale.y);
  }
  if (border !== null) monitor.style.background = '#' + border.toString(16).padStart(6, '0');
  dirty = null;
  border = null;
}
function DrawSoon() {
  if (drawing) return;
  if (!document.hidden && performance.now() - drawnAt >= display.frameMillis) {
    Draw();
    return;
  }
  drawing = true;
  requestAnimationFrame(Draw);
}

// The program's picture at `at` in its memory, of `width` x `height` pixels, whose rows `firstRow` up
// to `endRow` changed.
export function Present(at, width, height, firstRow, endRow) {
  const newMode = !pixels || lastImage !== null || width !== size.width || height !== size.height;
  lastImage = null;
  pixels = at;
  if (newMode) {
    size = { width, height };
    source.width = width;
    source.height = height;
    dirty = { first: 0, end: height };
    LayOut();
    DrawSoon();
    return;
  }
  dirty = dirty ? { first: Math.min(dirty.first, firstRow), end: Math.max(dirty.end, endRow) } : { first: firstRow, end: endRow };
  DrawSoon();
}

export function ShowBorder(colour) {
  border = colour;
  DrawSoon();
}

// The program has ended: its last picture stays, a copy of the page's own.
export function Keep() {
  const image = Image();
  if (image) lastImage = new ImageData(new Uint8ClampedArray(image.data), image.width);
}

// A line of the page's own in the middle of the picture, before any program has shown one. It is drawn
// in a task of its own: the first text on the canvas looks its font up, some 10 ms, which would
// otherwise lengthen the task that runs the page's modules. `window.zefStartLineAt` is when the first
// line stood, for the tests and the benchmarks.
let line = null;
export function ShowLine(text) {
  if (line === null) setTimeout(DrawLine, 0);
  line = text;
}
function DrawLine() {
  const text = line;
  line = null;
  if (pixels || lastImage) return;  // a program's picture came first
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#aaa';
  context.font = '20px monospace';
  context.textAlign = 'center';
  context.fillText(text, canvas.width / 2, canvas.height / 2);
  window.zefStartLineAt ??= performance.now();
}

// The pad's keyboard as the program paints it for the picture's size on the page (`pixels` in its
// memory, red, green, blue and alpha bytes, at `area` of the picture), or none; `label`: the key
// highlighted.
export function ShowPadKeyboard(at, area, label) {
  padKeyboard = at ? { area, label } : null;
  padKeys.hidden = !at;
  if (!at) return;
  padKeys.width = area.width;
  padKeys.height = area.height;
  padContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, area.width * area.height * 4).slice(),
                                        area.width), 0, 0);
  PlacePadKeyboard();
}
function PlacePadKeyboard() {
  if (!padKeyboard) return;
  const dpr = window.devicePixelRatio || 1;
  const { x, y, width, height } = padKeyboard.area;
  Object.assign(padKeys.style, { left: `${placed.x + x / dpr}px`, top: `${placed.y + y / dpr}px`,
                                 width: `${width / dpr}px`, height: `${height / dpr}px` });
  padKeys.setAttribute('aria-label', `The pad's keyboard, ${padKeyboard.label} highlighted`);
}
export const PadKeyboardLabel = () => padKeyboard?.label ?? null;
