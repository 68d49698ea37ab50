// A person at the page: a key is held 60-150 ms and let go, 100-250 ms pass before the next, a finger
// rests on a button as long. The timings come from a seeded random source, so that a run repeats.
import { Sleep, Within } from './page_probe.mjs';

// Numbers in [0, 1) from a 32-bit seed (mulberry32).
export function Random(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.between = (low, high) => low + Math.floor(next() * (high - low + 1));
  next.pick = (list) => list[Math.floor(next() * list.length)];
  return next;
}

export class Person {
  constructor(page, random) {
    this.page = page;
    this.random = random;
  }

  holdMillis() { return this.random.between(60, 150); }
  gapMillis() { return this.random.between(100, 250); }

  // A key pressed, held as a person holds it and let go; then the pause before the next key.
  async press(key, holdMillis = this.holdMillis()) {
    await Within(this.page.keyboard.down(key), `${key} going down`);
    await Sleep(holdMillis);
    await Within(this.page.keyboard.up(key), `${key} going up`);
    await Sleep(this.gapMillis());
  }

  // Each character a key, then Enter.
  async typeLine(text) {
    for (const c of text) await this.press(c);
    await this.press('Enter');
  }

  // A key held down until `until` (async) holds, then for as long as a person takes to let go: the
  // release comes after the screen has changed. Meanwhile it repeats as a keyboard repeats a key held,
  // half a second after it went down and then every 33 ms: each repeat is a keydown of its own, marked
  // as a repeat, as the browser sends it.
  async holdAcross(key, until, timeoutMillis) {
    await Within(this.page.keyboard.down(key), `${key} going down`);
    const end = Date.now() + timeoutMillis;
    let repeatAt = Date.now() + 500;
    const repeatUntil = async (done) => {
      while (!(await done())) {
        if (Date.now() > end) {
          await this.page.keyboard.up(key);
          throw new Error(`nothing changed while ${key} was held`);
        }
        if (Date.now() >= repeatAt) {
          // puppeteer sends a second keydown of a key held as the keyboard's repeat.
          await Within(this.page.keyboard.down(key), `${key} repeating`);
          repeatAt += 33;
        }
        await Sleep(Math.max(1, Math.min(20, repeatAt - Date.now())));
      }
    };
    await repeatUntil(until);
    const letGoAt = Date.now() + this.holdMillis();
    await repeatUntil(async () => Date.now() >= letGoAt);
    await Within(this.page.keyboard.up(key), `${key} going up`);
    await Sleep(this.gapMillis());
  }

  // The middle of the element at `selector` as the page shows it.
  async middleOf(selector) {
    const box = await (await this.page.$(selector))?.boundingBox();
    if (!box) throw new Error(`the page shows no ${selector} to put a finger or the mouse on`);
    return [box.x + box.width / 2, box.y + box.height / 2];
  }

  // A finger on the element at `selector` for as long as a tap lasts.
  async tap(selector, holdMillis = this.holdMillis()) {
    await this.page.touchscreen.touchStart(...await this.middleOf(selector));
    await Sleep(holdMillis);
    await Within(this.page.touchscreen.touchEnd(), 'a finger lifted');
    await Sleep(this.gapMillis());
  }

  // A mouse click as a person clicks: the button held for a moment.
  async click(selector) {
    await this.page.mouse.move(...await this.middleOf(selector));
    await this.page.mouse.down();
    await Sleep(this.random.between(60, 120));
    await Within(this.page.mouse.up(), 'a mouse button let go');
    await Sleep(this.gapMillis());
  }
}
