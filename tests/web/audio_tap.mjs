// What the player hears: every sample the page's audio clock renders, taken where the page's sound
// meets the device (an AudioWorklet put between them before the page's first sound), each block at its
// frame on that clock; and the gaps in it, which no sound of the program's has.

// In the page, before it loads: the page's connections to the device go through the tap.
export function InstallAudioTap() {
  // Blocks with sound, sent on a few at a time, so that the tap costs the page's thread little.
  const kTap = `registerProcessor('zef-tap', class extends AudioWorkletProcessor {
    constructor() { super(); this.blocks = []; }
    process(inputs) {
      const input = inputs[0][0];
      if (input && input.some((v) => v !== 0)) this.blocks.push({ frame: currentFrame, samples: input.slice() });
      if (this.blocks.length >= 16 || (this.blocks.length > 0 && !(input && input.some((v) => v !== 0)))) {
        this.port.postMessage(this.blocks);
        this.blocks = [];
      }
      return true;
    }
  });`;
  window.zefHeard = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const context = this.context;
    if (target !== context.destination || this.zefTap) return connect.call(this, target, ...rest);
    window.zefAudio = context;
    const pass = context.createGain();
    pass.zefTap = true;
    connect.call(pass, context.destination);
    context.audioWorklet.addModule('data:text/javascript,' + encodeURIComponent(kTap)).then(() => {
      const tap = new AudioWorkletNode(context, 'zef-tap');
      tap.zefTap = true;
      tap.port.onmessage = (e) => window.zefHeard.push(...e.data);
      connect.call(pass, tap);
      connect.call(tap, context.destination);
    });
    return connect.call(this, pass, ...rest);
  };
}

// The sounds heard: each run of samples with no silence of `quietSamples` or more in it, as its first
// frame and length, from blocks as the tap took them.
export function Sounds(blocks, quietSamples) {
  const sounds = [];
  let current = null;
  let quiet = 0;
  let next = null;
  for (const { frame, samples } of [...blocks].sort((a, b) => a.frame - b.frame)) {
    if (next !== null && frame > next) quiet += frame - next;  // blocks of silence, which the tap left out
    for (let i = 0; i < samples.length; ++i) {
      if (samples[i] === 0) {
        ++quiet;
        continue;
      }
      if (!current || quiet >= quietSamples) {
        current = { frame: frame + i, length: 0 };
        sounds.push(current);
      }
      current.length = frame + i + 1 - current.frame;
      quiet = 0;
    }
    next = frame + samples.length;
  }
  return sounds;
}
