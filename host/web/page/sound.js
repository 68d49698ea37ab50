// The speaker through Web Audio: the program's samples, each scheduled on the audio clock the sound's
// lead after the moment its machine time is due, and gapless after the one before; the volume and
// mute, kept in the browser; and the audio device's rest while the speaker is silent.
import { Load, Store } from './storage.js';
import { Call, WhenLoaded } from './program.js';
import { GoOnInTheNextTask } from './run.js';

const muteButton = document.getElementById('mute');
const volumeInput = document.getElementById('volume');

let audio = null;
let gain = null;
// How the program feeds a sound device (host/live/sound_timing.h), and the volume's range.
let timing = null;
let audioOffset = 0;      // the audio clock's time of machine time 0, within a sound
let nextSampleTime = 0;   // where the last samples sent end on the audio clock
const playing = new Set();  // the sources scheduled or sounding

const saved = { muted: Load('zefpilot.muted') === '1', volume: Load('zefpilot.volume') };

// The volume follows the window's curve, which the program gives once it has loaded.
function Apply() {
  muteButton.textContent = saved.muted ? 'Unmute' : 'Mute';
  if (!gain || !timing) return;
  gain.gain.value = saved.muted ? 0 : Call('ZefSpeakerGain', Number(volumeInput.value));
}
muteButton.addEventListener('click', () => {
  saved.muted = !saved.muted;
  Store('zefpilot.muted', saved.muted ? '1' : '0');
  Apply();
});
volumeInput.addEventListener('input', () => {
  Store('zefpilot.volume', volumeInput.value);
  Apply();
});
Apply();

// The program's timing and the volume's range and default, which the page states nowhere else.
export function Describe(described) {
  timing = described;
  volumeInput.max = String(timing.maxVolume);
  volumeInput.value = saved.volume ?? String(timing.defaultVolume);
  Apply();
}

// A silent speaker lets the audio device rest (its clock stands still meanwhile): the clock is tied
// to the machine's anew when it wakes.
let resting = false;
let restTimer = 0;
let held = false;  // the tab is hidden or the replay paused: the device stands still with the machine
function Rest() {
  if (!audio || document.hidden) return;
  resting = true;
  audio.suspend();
}
function RestLater() {
  clearTimeout(restTimer);
  if (timing) restTimer = setTimeout(Rest, timing.restMillis);
}
function Resume() {
  if (!audio || audio.state !== 'suspended' || resting || held) return;
  audio.resume();
}

// A gesture of the player, which browsers require before any sound: the audio device opens.
export function Wake() {
  if (!audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    // A fresh browser starts its audio service inside the first context it makes, whatever page asks
    // (60 ms and more on a small machine): its span is measured, for the tests to tell the browser's
    // work from the page's, and the program does not add its own to that task.
    const begun = performance.now();
    audio = new Context({ latencyHint: 'interactive' });
    performance.measure('zefpilot: new AudioContext', { start: begun });
    GoOnInTheNextTask();
    audio.addEventListener('statechange', Started);
    gain = audio.createGain();
    gain.connect(audio.destination);
    WhenLoaded(Apply);
    Started();
  }
  Resume();
}

// The device stands still while the machine does: a hidden tab, a paused replay.
export function Hold(hold) {
  held = hold;
  if (!audio) return;
  if (!held) return Resume();
  audio.suspend();
}

export const SampleRate = () => (audio ? audio.sampleRate : 48000);

// A program begins: its first sound is tied to the audio clock anew, and nothing of the last waits.
export function Begin() {
  nextSampleTime = -Infinity;
  pending.length = 0;
  RestLater();
}

// Where the audio clock stands now: its time advances a block of samples at a time, at the moment
// the device takes one (getOutputTimestamp's performanceTime), and runs with the wall clock between.
function AudioNow() {
  const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
  const since = stamp && stamp.performanceTime > 0 ? (performance.now() - stamp.performanceTime) / 1000 : 0;
  return audio.currentTime + Math.min(Math.max(0, since), audio.baseLatency || 0);
}

// The audio clock runs steadily once its device has started and filled its buffer: a clock started
// anew renders ahead in a burst until then. Samples that come before wait for it, as a window's sound
// device plays its first tone from its start however long the device takes to open.
let steady = false;
const pending = [];  // the samples that wait, each with its machine time, how soon it was due and when
function Started() {
  steady = false;
  if (audio.state !== 'running') return;
  const startedAt = performance.now();
  const check = () => {
    if (audio.state !== 'running') return;
    const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
    const full = stamp && stamp.performanceTime > startedAt && audio.currentTime - stamp.contextTime >= (audio.outputLatency || 0);
    if (!full && performance.now() - startedAt < 250) {
      setTimeout(check, 2);
      return;
    }
    steady = true;
    for (const waiting of pending.splice(0)) Schedule(...waiting);
  };
  check();
}

// Samples of machine time `startSeconds` on, which is due `dueInSeconds` from now.
export function Play(samples, startSeconds, dueInSeconds) {
  if (!audio || !timing) return;
  RestLater();
  if (resting) {
    resting = false;
    Resume();
  }
  if (steady) Schedule(samples, startSeconds, dueInSeconds, performance.now());
  else pending.push([samples.slice(), startSeconds, dueInSeconds, performance.now()]);
}

function Schedule(samples, startSeconds, dueInSeconds, sentAt) {
  const rate = audio.sampleRate;
  let t = audioOffset + startSeconds;
  let late = false;
  if (Math.abs(t - nextSampleTime) >= 1.5 / rate) {
    // A sound after a silence: tied to the audio clock anew, which keeps time apart from the machine's.
    t = AudioNow() + Math.max(0, dueInSeconds - (performance.now() - sentAt) / 1000) + timing.leadSeconds;
  } else if (t < audio.currentTime) {
    // The machine fell behind the audio clock (a stall): a gap, and the lead restored from here on.
    late = true;
    t = AudioNow() + timing.leadSeconds;
  }
  audioOffset = t - startSeconds;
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
    window.zefCapturedSound.push({ at: startSeconds, rate, samples: Array.from(samples), sentAt, due: dueInSeconds,
                                   lead: timing.leadSeconds, ahead: t - audio.currentTime,
                                   outputLatency: audio.outputLatency || 0, late });
  }
}

// The speaker falls silent at machine time `seconds`: what was sent to play after it stops there.
export function Cut(seconds) {
  if (!audio) return;
  for (let i = pending.length - 1; i >= 0; --i) {
    const [samples, start] = pending[i];
    if (start >= seconds) pending.splice(i, 1);
    else pending[i][0] = samples.subarray(0, Math.max(0, Math.round((seconds - start) * audio.sampleRate)));
  }
  const t = Math.max(audio.currentTime, audioOffset + seconds);
  for (const played of playing) if (played.end > t) played.source.stop(Math.max(t, played.start));
  nextSampleTime = Math.min(nextSampleTime, t);
}

// An ended program: its last sound plays out, unless the tab is hidden or the device rests.
export function End() {
  held = document.hidden;
  Resume();
}
