// The program as the page sees it: zefpilot.js and zefpilot.wasm, loaded beside the page, and the
// calls the page makes into it. Each call that answers with text or bytes returns 0 with them, or 1
// with a sentence that says what is wrong (host/web/page_answer.h).

const whenLoaded = [];
export const program = { loaded: false };

// Loads the program, which starts its main once it has: the first start it asks for may be waiting.
export function Load() {
  window.Module = {
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    onRuntimeInitialized() {
      program.loaded = true;
      for (const f of whenLoaded.splice(0)) f();
    },
  };
  const script = document.createElement('script');
  script.src = 'zefpilot.js';
  document.body.appendChild(script);
}

// Calls `f` once the program has loaded: at once when it has.
export function WhenLoaded(f) {
  if (program.loaded) f(); else whenLoaded.push(f);
}

// One of the program's exported functions, by its name in C (host/web/page_*.h).
export const Call = (name, ...args) => Module['_' + name](...args);

// The answer of a call that answers with text or bytes: { ok, bytes, text }.
function Answer(status) {
  const at = Module._ZefAnswerData();
  const bytes = HEAPU8.slice(at, at + Module._ZefAnswerSize());
  return { ok: status === 0, bytes, text: new TextDecoder().decode(bytes) };
}

// The program's copy of `text` (UTF-8, ended by a zero byte) or of `bytes`, for one call.
function WithText(text, f) {
  const size = lengthBytesUTF8(text) + 1;
  const at = Module._malloc(size);
  stringToUTF8(text, at, size);
  try {
    return f(at);
  } finally {
    Module._free(at);
  }
}
function WithBytes(bytes, f) {
  const at = Module._malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, at);
  try {
    return f(at, bytes.length);
  } finally {
    Module._free(at);
  }
}

// A call, as it returns; each argument is a number as it is, a string as text or a Uint8Array as
// bytes and their count.
export function Pass(name, ...args) {
  const pass = (i, passed) => {
    if (i === args.length) return Call(name, ...passed);
    const arg = args[i];
    if (typeof arg === 'string') return WithText(arg, (at) => pass(i + 1, [...passed, at]));
    if (arg instanceof Uint8Array) return WithBytes(arg, (at, size) => pass(i + 1, [...passed, at, size]));
    return pass(i + 1, [...passed, arg]);
  };
  return pass(0, []);
}
// A call that answers with text or bytes.
export const Ask = (name, ...args) => Answer(Pass(name, ...args));

// `answer`'s text, or an Error with its sentence.
export function Answered(answer) {
  if (!answer.ok) throw new Error(answer.text);
  return answer;
}
