// The page around the program: the canvas, the keys, Web Audio, the start and the end. It decides no
// behaviour of the game: it carries keys in and pictures and sound out (host/web/page.cpp calls it).
'use strict';

(function () {
  const monitor = document.getElementById('monitor');
  const canvas = document.getElementById('screen');
  // A canvas in main memory: it is only ever written whole pixels, never drawn on by the GPU. It is
  // desynchronized from the page's frames: what is drawn on it goes to the display as it is, without a
  // frame of the whole page, so that a blink of the cursor costs little more than its own pixels.
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true, desynchronized: true });
  const touch = document.getElementById('touch');
  const typing = document.getElementById('typing');
  const muteButton = document.getElementById('mute');
  const volumeInput = document.getElementById('volume');
  const fullscreenButton = document.getElementById('fullscreen');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const help = document.getElementById('help');
  const padKeys = document.getElementById('padkeys');
  const replayBar = document.getElementById('replaybar');
  const hall = document.getElementById('hall');
  const touching = () => touch.classList.contains('shown');

  // The keys the game uses do not scroll or act on the page: the program names them (describeKeys).
  let gameCodes = new Set();
  // Seconds between the machine's time and the audio clock, beside the device's own: a tone's samples
  // are sent as the program queues it, a little ahead of the machine's time or, when the machine runs
  // behind the wall clock, a little after it.
  const kAudioLag = 0.012;
  const playing = new Set();  // the sources scheduled or sounding

  const kRestAfterMillis = 2000;
  let resting = false;
  let restTimer = 0;
  function rest() {
    if (!audio || document.hidden) return;
    resting = true;
    audio.suspend();
  }

  const keys = [];  // the key events for the program, as they came: it decides what each does
  let state = 'idle';      // idle: the start line; running; ended: the last screen stays
  let startRequested = null;  // who asked for a new program: 'player' (keys, mouse or touch), 'pad' or 'replay'
  let nextStart = null;   // what a gesture starts instead of a flight (flights.js): gives 'replay' or null
  let replaying = false;  // the program running plays a recording's keys
  // How the player watches a replay (the program reads it): the bar's pause, speed and leave.
  const replay = { paused: false, rate: 1, leave: false };
  let note = '';  // a line of the page's own for the status line: what became of a link, a replay, a share
  let audio = null;
  let gain = null;
  let audioOffset = 0;
  let nextSampleTime = 0;
  let picture = { width: 640, height: 400 };  // the screen mode's size
  let typingWanted = false;    // the line editor waits: the device's keyboard is wanted
  let waitingForKeys = false;  // the program waits for keys with no time limit

  // The sound settings, kept where the browser allows (an embedding site may deny an iframe storage).
  function Load(name) {
    try {
      return window.localStorage.getItem(name);
    } catch {
      return null;
    }
  }
  function Store(name, value) {
    try {
      window.localStorage.setItem(name, value);
    } catch { /* kept for this visit only */ }
  }
  const saved = { muted: Load('zefpilot.muted') === '1', volume: Number(Load('zefpilot.volume') ?? 50) };
  volumeInput.value = String(saved.volume);
  // An iframe that does not allow fullscreen gets no button for it.
  if (!document.fullscreenEnabled) fullscreenButton.hidden = true;
  // Offline after the first visit, from the service worker's cache (sw.js). A page opened from a file, or
  // in a frame without storage of its own, plays as well without one.
  window.addEventListener('load', () => {
    if (!/^https?:$/.test(location.protocol)) return;
    try {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    } catch { /* no service workers here */ }
  });

  // The volume follows the window's curve, which the program gives.
  function applyVolume() {
    muteButton.textContent = saved.muted ? 'Unmute' : 'Mute';
    if (gain && window.Module && Module._ZefSpeakerGain) gain.gain.value = saved.muted ? 0 : Module._ZefSpeakerGain(saved.volume);
  }

  // The program sleeps until its time or until something happens during the sleep that it must see. In
  // the task that opens the audio it sleeps on, and goes on in the next.
  let wake = null;
  let openingSound = false;
  function Wake() {
    if (wake && !openingSound) wake();
  }

  // Every key event goes to the program as it came, repeats and all, whether a program runs or not: the
  // program's keyboard core decides what each does, and which key starts the next. So does the page
  // losing the focus or its tab hidden, at which the program lets go of every key held.
  function push(e) {
    keys.push(e);
    Wake();
  }

  // Sound may start only after a gesture of the player's: the first makes the audio context.
  function wakeSound() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      // A fresh browser starts its audio service inside the first context it makes, whatever page asks
      // (60 ms and more on a small machine): its span is measured, for the tests to tell the browser's
      // work from the page's, and the program does not add its own to that task.
      const begun = performance.now();
      audio = new Context({ latencyHint: 'interactive' });
      performance.measure('zefpilot: new AudioContext', { start: begun });
      openingSound = true;
      setTimeout(() => {
        openingSound = false;
        Wake();
      }, 0);
      gain = audio.createGain();
      gain.connect(audio.destination);
      applyVolume();
    }
    if (audio.state === 'suspended' && !resting) audio.resume();
  }

  // The player asks for a program (`byPad`: with a pad's button): it starts unless one runs.
  function askStart(byPad = false) {
    if (state === 'running') return false;
    startRequested = (nextStart && nextStart()) || (byPad ? 'pad' : 'player');
    Wake();
    return true;
  }

  // A click or a tap: it starts a program unless one runs.
  function gesture() {
    wakeSound();
    return askStart();
  }

  // The replay's controls: each change reaches the program at once, even while it stands paused.
  function steerReplay(change) {
    if (!replaying) return;
    Object.assign(replay, change);
    if (audio && !document.hidden) {
      if (replay.paused) audio.suspend(); else if (!resting) audio.resume();
    }
    Wake();
  }

  // A keyboard or a pad in use: the touch overlay goes, and the picture takes its room.
  function hideTouch() {
    if (!touching()) return;
    touch.classList.remove('shown');
    showLines();
    if (state === 'idle' && loaded) showStartLine();
    layOut();
  }

  function onKeyDown(e) {
    if (e.target === typing) return;
    if (gameCodes.has(e.code)) e.preventDefault();
    hideTouch();
    wakeSound();
    push(e);
  }

  function onKeyUp(e) {
    if (e.target === typing) return;
    if (gameCodes.has(e.code)) e.preventDefault();
    push(e);
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', push);
  monitor.addEventListener('pointerdown', () => {
    if (!touching()) monitor.focus();
    gesture();
  });
  monitor.addEventListener('dblclick', toggleFullscreen);
  document.addEventListener('visibilitychange', (e) => {
    Wake();
    if (document.hidden) push(e);
    if (!audio) return;
    if (document.hidden) audio.suspend(); else if (!resting) audio.resume();
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.body.requestFullscreen) document.body.requestFullscreen().catch(() => {});
  }
  fullscreenButton.addEventListener('click', toggleFullscreen);
  muteButton.addEventListener('click', () => {
    saved.muted = !saved.muted;
    Store('zefpilot.muted', saved.muted ? '1' : '0');
    applyVolume();
  });
  volumeInput.addEventListener('input', () => {
    saved.volume = Number(volumeInput.value);
    Store('zefpilot.volume', String(saved.volume));
    applyVolume();
  });

  // Touch: the overlay's buttons (the program names them, describeKeys) are keys held down while a
  // finger is on them. The buttons follow the finger that began on one: slid off a button it lets it
  // go, slid onto another it presses that one.
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) touch.classList.add('shown');
  const steering = new Set();  // the fingers that began on a button, while they touch
  const lifted = (e) => steering.delete(e.pointerId);
  window.addEventListener('pointerup', lifted);
  window.addEventListener('pointercancel', lifted);
  function addTouchButton({ code, label, group, row, column }) {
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
      push(new KeyboardEvent('keydown', { code }));
    };
    const off = (e) => {
      if (!fingers.delete(e.pointerId) || fingers.size > 0) return;
      e.preventDefault();
      push(new KeyboardEvent('keyup', { code }));
    };
    button.addEventListener('pointerdown', (e) => {
      // A touch is held by the element it began on; let go, the finger meets the buttons it slides onto.
      if (button.hasPointerCapture(e.pointerId)) button.releasePointerCapture(e.pointerId);
      if (gesture()) {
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
  // The device's own keyboard types into a hidden field while the program waits for keys: what it
  // inserts there, which stays empty, and its keys go to the program as they come.
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    push(e);
  });
  typing.addEventListener('keydown', push);
  typing.addEventListener('keyup', push);

  // The game pads, read at every display refresh while one is there and handed to the program each as
  // it is (the program takes them together; host/live/pad_input.cpp says what each button does, and
  // which starts a program).
  let pads = [];  // each standard pad as it was last read: its buttons (bit n: button n) and left stick
  let padsTaken = true;  // the program has read `pads` since the last reading
  const kIdlePadMillis = 50;
  let padsPolled = false;
  let padSeen = false;
  function pollGamepads() {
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
    if (now.some((p) => (p.buttons & ~before(p.index).buttons) !== 0)) wakeSound();
    // A pad in use takes the overlay's place; one that only lies connected leaves it.
    const used = now.some((p) => { const q = before(p.index); return p.buttons !== q.buttons || p.x !== q.x || p.y !== q.y; });
    if (used) hideTouch();
    if (used || now.length !== pads.length) Wake();
    pads = now;
    padsTaken = false;
    const connected = now.length > 0;
    padSeen ||= connected;
    // A pad is read at every display refresh while a program runs and one is there, and 20 times a
    // second while none runs, which still sees the shortest press; nothing runs for a page without one.
    if (connected) schedulePadPoll();
  }
  function schedulePadPoll() {
    if (padsPolled) return;
    padsPolled = true;
    if (state === 'running') requestAnimationFrame(pollGamepads); else setTimeout(pollGamepads, kIdlePadMillis);
  }
  window.addEventListener('gamepadconnected', schedulePadPoll);

  // The picture's place, by the window's rule (host/render/picture_layout.cpp), which the program gives:
  // the frame of picture and overscan in the room there is, the picture enlarged by whole multiples with
  // the nearest pixel on the canvas, then smoothly the rest of the way by the browser, so that every
  // screen mode stands at the same 4:3 size. Until the program has loaded, the start line takes the
  // largest 4:3 room.
  let prescale = { x: 1, y: 1 };
  function layOut() {
    const dpr = window.devicePixelRatio || 1;
    const side = touching() && window.innerWidth > window.innerHeight * 1.3;
    touch.classList.toggle('side', side);
    const lines = document.fullscreenElement ? 0 : bar.offsetHeight + status.offsetHeight + help.offsetHeight + 16 +
                                                   (replayBar.hidden ? 0 : replayBar.offsetHeight + 8);
    const hallWidth = hall.hidden || document.fullscreenElement ? 0 : hall.offsetWidth;
    document.body.style.paddingRight = hallWidth + 'px';
    const reserved = lines + (touching() && !side ? touch.offsetHeight : 0);
    const roomW = Math.floor(Math.max(100, window.innerWidth - hallWidth - (side ? 2 * 230 : 0)) * dpr);
    const roomH = Math.floor(Math.max(100, window.innerHeight - reserved) * dpr);
    if (!pixels || !window.Module || !Module._ZefLayOutPicture) {
      const w = Math.min(roomW, roomH * 4 / 3);
      canvas.style.width = (w / dpr) + 'px';
      canvas.style.height = (w * 3 / 4 / dpr) + 'px';
      return;
    }
    const at = Module._ZefLayOutPicture(roomW, roomH, picture.width, picture.height) >> 2;
    const [, , frameW, frameH, , , w, h, px, py, smooth] = HEAP32.subarray(at, at + 11);
    if (px !== prescale.x || py !== prescale.y || canvas.width !== picture.width * px || canvas.height !== picture.height * py) {
      prescale = { x: px, y: py };
      canvas.width = picture.width * px;
      canvas.height = picture.height * py;
      context.imageSmoothingEnabled = false;
      dirty = { first: 0, end: picture.height };
      drawSoon();
    }
    canvas.style.imageRendering = smooth ? 'auto' : 'pixelated';
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
    monitor.style.padding = `${(frameH - h) / 2 / dpr}px ${(frameW - w) / 2 / dpr}px`;
  }
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);

  // The lines outside the game's own screens: what the page is doing, and the help for the device.
  let loaded = false;
  function showLines() {
    const act = touching() ? 'Tap the picture' : padSeen ? 'Press a key or a pad\'s button, or click' : 'Press a key or click';
    const next = nextStart ? `${act} to watch it.` : state === 'ended' ? `${act} to play again.` : `${act} to play.`;
    status.textContent = !loaded ? 'Loading ZEF Pilot\u2026'
                       : note ? note + (state === 'running' ? '' : ' ' + next)
                       : state === 'ended' ? `The game has ended. ${next}` : '';
    help.textContent = touching()
      ? 'The arrows steer, Fire shoots, Enter confirms, Esc skips; the device\'s keyboard types at the prompts.'
      : 'Arrow keys steer, Space fires, Enter confirms, Esc skips; double click for fullscreen.';
  }

  function showStartLine() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#aaa';
    context.font = '20px monospace';
    context.textAlign = 'center';
    const what = nextStart ? 'to watch the replay' : 'to start';
    const line = !loaded ? 'Loading\u2026' : touching() ? `Tap ${what}` : `Press a key or click ${what}`;
    context.fillText(line, canvas.width / 2, canvas.height / 2);
  }

  // One turn of the event loop for the program: a message, which no timer rule holds back.
  const turns = new MessageChannel();
  let turnDone = null;
  turns.port1.onmessage = () => {
    if (turnDone) turnDone();
  };
  const kShortSleepMillis = 50;

  // What the program has handed over and the display does not show yet. It is drawn at once, unless the
  // last drawing is less than a display frame (at 60 Hz) old or the tab is hidden, and then at the next
  // display frame: the canvas is drawn at most once a frame, and a blink costs no frame of the page.
  const kFrameMillis = 1000 / 60;

  // The program's picture at the mode's own size, from which the canvas is enlarged: the painter's own
  // pixels in the program's memory, read where they are (its memory may move as it grows).
  let pixels = 0;
  let lastImage = null;  // an ended program's last picture: its own memory is the program's no longer
  const programImage = () => (lastImage ?? (pixels ? new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels,
                                                                     picture.width * picture.height * 4), picture.width) : null));
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d', { alpha: false, willReadFrequently: true });
  let dirty = null;   // the rows that changed
  let border = null;  // the overscan's new colour
  let drawing = false;  // waiting for the next display frame
  let drawnAt = -Infinity;
  function draw() {
    drawing = false;
    drawnAt = performance.now();
    if (dirty && pixels) {
      const rows = dirty.end - dirty.first;
      sourceContext.putImageData(programImage(), 0, 0, 0, dirty.first, picture.width, rows);
      context.drawImage(source, 0, dirty.first, picture.width, rows,
                        0, dirty.first * prescale.y, picture.width * prescale.x, rows * prescale.y);
    }
    if (border !== null) monitor.style.background = '#' + border.toString(16).padStart(6, '0');
    dirty = null;
    border = null;
  }
  function drawSoon() {
    if (drawing) return;
    if (!document.hidden && performance.now() - drawnAt >= kFrameMillis) {
      draw();
      return;
    }
    drawing = true;
    requestAnimationFrame(draw);
  }
  const page = {
    get pads() {
      padsTaken = true;
      return pads;
    },
    replay,
    get replaying() { return replaying; },
    get loaded() { return loaded; },
    get touching() { return touching(); },
    load: Load,
    store: Store,
    // For flights.js: what the next gesture starts, a line for the status line, the replay's controls,
    // a start without a gesture (a replay asked for by a button), and the room the panels take.
    set nextStart(f) {
      nextStart = f;
      showLines();
      if (state === 'idle' && loaded) showStartLine();
    },
    say(text) { note = text; showLines(); },
    steerReplay,
    start(what) {
      if (state === 'running') return false;
      gesture();
      startRequested = what;
      return true;
    },
    layOut: () => layOut(),
    toggleFullscreen,
    get state() { return state; },
    // A developer's switch: with `zefTraceRuns = true` set before a run starts, the page keeps the run's
    // trace, as `--out` writes it natively; ZefPage.trace() gives the latest run's.
    get tracing() { return window.zefTraceRuns === true; },
    get waiting() { return waitingForKeys; },
    get picture() { return programImage(); },
    get padKeyboard() { return padKeys.classList.contains('shown') ? padKeys.querySelector('.selected').textContent : null; },
    nextKey: () => keys.shift(),
    deviceField: typing,
    // The program's keyboard core took a key to go on with, while no program runs.
    goOn: (byPad) => askStart(byPad),
    describeKeys({ gameCodes: codes, touchButtons }) {
      gameCodes = new Set(codes);
      for (const button of touchButtons) addTouchButton(button);
      layOut();
    },
    takeStart() {
      const asked = startRequested;
      startRequested = null;
      return asked === 'replay' ? 3 : asked === 'pad' ? 2 : asked ? 1 : 0;
    },
    programBegan(isReplay) {
      state = 'running';
      replaying = isReplay;
      Object.assign(replay, { paused: false, rate: 1, leave: false });
      if (!isReplay) note = '';
      page.onBegan?.(isReplay);
      showLines();
      audioOffset = audio ? audio.currentTime + kAudioLag : 0;
      nextSampleTime = 0;
      clearTimeout(restTimer);
      restTimer = setTimeout(rest, kRestAfterMillis);
    },
    programEnded(wasReplay, how) {
      state = 'ended';
      const image = programImage();
      if (image) lastImage = new ImageData(new Uint8ClampedArray(image.data), image.width);
      replaying = false;
      if (wasReplay) note = how;
      if (audio && audio.state === 'suspended' && !document.hidden && !resting) audio.resume();
      waitingForKeys = false;
      typingWanted = false;
      typing.blur();
      showLines();
      page.onEnded?.(wasReplay);
    },
    present(at, width, height, firstRow, endRow) {
      const newMode = !pixels || lastImage !== null || width !== picture.width || height !== picture.height;
      lastImage = null;
      pixels = at;
      if (newMode) {
        picture = { width, height };
        source.width = width;
        source.height = height;
        dirty = { first: 0, end: height };
        layOut();
        drawSoon();
        return;
      }
      dirty = dirty ? { first: Math.min(dirty.first, firstRow), end: Math.max(dirty.end, endRow) }
                    : { first: firstRow, end: endRow };
      drawSoon();
    },
    showBorder(colour) {
      border = colour;
      drawSoon();
    },
    // Every sleep ends in a task of the browser's own (a timer, a message, a display frame or the event
    // that wakes it), never at once: the program checks what is queued before it sleeps, and a loop of
    // sleeps that need no turn of the event loop would freeze the tab.
    sleep(millis) {
      return new Promise((resolve) => {
        const due = performance.now() + millis;
        let timer = 0;
        let frame = 0;
        const done = () => {
          clearTimeout(timer);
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
        timer = setTimeout(done, millis);
        // The browser holds timers back for a while after a touch (about 80 ms): a short sleep also
        // ends at the first display frame past its time, so that a tap steers at once.
        if (millis <= kShortSleepMillis) {
          const check = () => {
            if (performance.now() >= due) done(); else frame = requestAnimationFrame(check);
          };
          frame = requestAnimationFrame(check);
        }
      });
    },
    waitingForKeys(waiting) {
      waitingForKeys = waiting;
    },
    shareable(yes) {
      page.onShareable?.(yes);
    },
    // The device's keyboard belongs to the line editor: at other waits it would only cover the buttons.
    readingLine(reading) {
      if (reading === typingWanted) return;
      typingWanted = reading;
      if (!touching()) return;
      if (reading) typing.focus({ preventScroll: true }); else typing.blur();
    },
    describePadKeyboard(keys) {
      if (padKeys.childElementCount > 0) return;
      for (const key of keys) {
        const cell = document.createElement('span');
        cell.textContent = key.label;
        if (/^[a-z]$/.test(key.label)) cell.classList.add('letter');
        cell.style.gridRow = String(key.row + 1);
        cell.style.gridColumn = `${key.column + 1} / span ${key.span}`;
        padKeys.appendChild(cell);
      }
    },
    showPadKeyboard(selected, upper) {
      padKeys.classList.toggle('shown', selected >= 0);
      padKeys.classList.toggle('upper', upper);
      [...padKeys.children].forEach((cell, i) => cell.classList.toggle('selected', i === selected));
    },
    sampleRate: () => (audio ? audio.sampleRate : 48000),
    playSamples(samples, startSeconds) {
      if (!audio) return;
      const rate = audio.sampleRate;
      // A silent speaker lets the audio device rest (its clock stands still meanwhile): the clock is tied
      // to the machine's anew when it wakes.
      clearTimeout(restTimer);
      restTimer = setTimeout(rest, kRestAfterMillis);
      if (resting) {
        resting = false;
        audio.resume();
      }
      let t = audioOffset + startSeconds;
      if (Math.abs(t - nextSampleTime) < 1.5 / rate) {
        t = nextSampleTime;
      } else {
        // A sound after a silence: tied to the audio clock anew, which keeps time apart from the
        // machine's (and stands still until the device has started).
        audioOffset = audio.currentTime + kAudioLag - startSeconds;
        t = audio.currentTime + kAudioLag;
      }
      if (t < audio.currentTime + 0.002) {
        // The machine fell behind the audio clock (a stall): the lag is restored from here on.
        audioOffset += audio.currentTime + kAudioLag - t;
        t = audio.currentTime + kAudioLag;
      }
      const buffer = audio.createBuffer(1, samples.length, rate);
      buffer.copyToChannel(samples, 0);
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(gain);
      source.start(t);
      const played = { source, start: t, end: t + samples.length / rate };
      playing.add(played);
      source.onended = () => playing.delete(played);
      nextSampleTime = played.end;
      if (window.zefCapturedSound) {
        // What a test hears: the samples at their machine time, and when they are due out of the device.
        window.zefCapturedSound.push({ at: startSeconds, rate, samples: Array.from(samples), sentAt: performance.now(),
                                       ahead: t - audio.currentTime, outputLatency: audio.outputLatency || 0 });
      }
    },
    cutSound(seconds) {
      if (!audio) return;
      const t = Math.max(audio.currentTime, audioOffset + seconds);
      for (const played of playing) if (played.end > t) played.source.stop(Math.max(t, played.start));
      nextSampleTime = Math.min(nextSampleTime, t);
    },
  };
  window.ZefPage = page;

  // A tap on the picture takes the focus; the line editor wants it back for the device's keyboard.
  monitor.addEventListener('click', () => {
    if (typingWanted && touching()) setTimeout(() => typing.focus({ preventScroll: true }), 0);
  });
  pollGamepads();

  showLines();
  showStartLine();
  applyVolume();
  layOut();
  window.zefStartLineAt = performance.now();
  window.Module = {
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    onRuntimeInitialized() {
      loaded = true;
      applyVolume();
      showLines();
      if (state === 'idle') showStartLine();
      page.onLoaded?.();
    },
  };
  const program = document.createElement('script');
  program.src = 'zefpilot.js';
  document.body.appendChild(program);
})();
