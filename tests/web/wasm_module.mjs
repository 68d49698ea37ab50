// A WebAssembly module read as far as the page's checks need it: its functions in the module's index
// space (imports first, as a browser's stack names them: wasm-function[N]), their bodies and names, and
// for each body the globals it reads and writes. The instructions are decoded, not searched for
// bytes: an immediate is never taken for an opcode, and an opcode this reader does not know fails.
import { readFileSync } from 'node:fs';

class Reader {
  constructor(bytes, at = 0, end = bytes.length) {
    this.bytes = bytes;
    this.at = at;
    this.end = end;
  }
  byte() {
    if (this.at >= this.end) throw new Error(`the module ends inside an entry at byte ${this.at}`);
    return this.bytes[this.at++];
  }
  u32() {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const b = this.byte();
      value += (b & 0x7f) * 2 ** shift;
      if ((b & 0x80) === 0) return value;
    }
  }
  // A signed LEB128, skipped: only its length matters here.
  skipSigned() {
    while (this.byte() & 0x80);
  }
  skip(count) {
    this.at += count;
  }
  name() {
    const length = this.u32();
    const text = new TextDecoder().decode(this.bytes.subarray(this.at, this.at + length));
    this.at += length;
    return text;
  }
}

// The immediates of each plain opcode: what follows it before the next instruction.
const kNone = 0, kIndex = 1, kMemory = 2, kByte = 3, kBlock = 4;
const immediates = new Map([
  [0x00, kNone], [0x01, kNone], [0x02, kBlock], [0x03, kBlock], [0x04, kBlock], [0x05, kNone], [0x0b, kNone],
  [0x0c, kIndex], [0x0d, kIndex], [0x0f, kNone], [0x10, kIndex], [0x1a, kNone], [0x1b, kNone],
  [0x20, kIndex], [0x21, kIndex], [0x22, kIndex], [0x23, kIndex], [0x24, kIndex], [0x25, kIndex], [0x26, kIndex],
  [0x3f, kByte], [0x40, kByte], [0xd1, kNone], [0xd2, kIndex], [0xd0, kByte],
]);
for (let op = 0x28; op <= 0x3e; ++op) immediates.set(op, kMemory);
for (let op = 0x45; op <= 0xc4; ++op) immediates.set(op, kNone);
// After 0xfc: saturating truncations, then the bulk memory and table operations, by their index count.
const prefixedIndexes = [0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1];

const kGlobalGet = 0x23, kGlobalSet = 0x24;

// The globals that the body between `at` and `end` reads and those it writes.
function GlobalsUsed(bytes, at, end) {
  const r = new Reader(bytes, at, end);
  for (let groups = r.u32(); groups > 0; --groups) {  // the locals
    r.u32();
    r.byte();
  }
  const read = new Set(), written = new Set();
  while (r.at < end) {
    const op = r.byte();
    if (op === 0x0e) {  // br_table
      for (let n = r.u32() + 1; n > 0; --n) r.u32();
    } else if (op === 0x11) {  // call_indirect: the type, the table
      r.u32();
      r.u32();
    } else if (op === 0x1c) {  // select with its types
      for (let n = r.u32(); n > 0; --n) r.byte();
    } else if (op === 0x41 || op === 0x42) {
      r.skipSigned();
    } else if (op === 0x43) {
      r.skip(4);
    } else if (op === 0x44) {
      r.skip(8);
    } else if (op === 0xfc) {
      const sub = r.u32();
      if (sub >= prefixedIndexes.length) throw new Error(`unknown instruction 0xfc ${sub} at byte ${r.at}`);
      for (let n = prefixedIndexes[sub]; n > 0; --n) r.u32();
    } else {
      const kind = immediates.get(op);
      if (kind === undefined) throw new Error(`unknown instruction 0x${op.toString(16)} at byte ${r.at - 1}`);
      if (kind === kIndex) {
        const index = r.u32();
        if (op === kGlobalGet) read.add(index);
        if (op === kGlobalSet) written.add(index);
      } else if (kind === kMemory) {
        r.u32();
        r.u32();
      } else if (kind === kByte) {
        r.byte();
      } else if (kind === kBlock) {
        const type = r.bytes[r.at];
        if (type === 0x40 || (type >= 0x6f && type <= 0x7f)) r.byte();
        else r.skipSigned();
      }
    }
  }
  return { read, written };
}

// Names by function index from an emscripten symbol map (`--emit-symbol-map`: "index:name" a line, with
// characters outside a plain identifier written as \XX in hex).
export function ReadSymbolMap(path) {
  const names = new Map();
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    if (colon <= 0) continue;
    const name = line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
    names.set(Number(line.slice(0, colon)), name);
  }
  return names;
}

// The functions of the module at `path`: [{ index, name, imported, bodySize, globals: { read, written } }].
// `names` (a Map from index to name, as a symbol map gives) names them where the module has no name
// section.
export function ReadWasmModule(path, names = new Map()) {
  const bytes = readFileSync(path);
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error(`${path} is not a WebAssembly module`);
  const functions = [];
  const r = new Reader(bytes, 8);
  while (r.at < bytes.length) {
    const id = r.byte();
    const size = r.u32();
    const end = r.at + size;
    const s = new Reader(bytes, r.at, end);
    if (id === 2) {  // imports
      for (let n = s.u32(); n > 0; --n) {
        const module = s.name();
        const field = s.name();
        const kind = s.byte();
        if (kind === 0) {
          s.u32();
          functions.push({ index: functions.length, name: `${module}.${field}`, imported: true });
        } else if (kind === 1) {  // a table: its type and limits
          s.byte();
          if (s.byte() & 1) s.u32();
          s.u32();
        } else if (kind === 2) {  // a memory: its limits
          if (s.byte() & 1) s.u32();
          s.u32();
        } else {  // a global: its type and mutability
          s.byte();
          s.byte();
        }
      }
    } else if (id === 10) {  // code
      for (let n = s.u32(); n > 0; --n) {
        const bodySize = s.u32();
        const bodyStart = s.at;
        functions.push({ index: functions.length, name: undefined, imported: false, bodySize,
                         globals: GlobalsUsed(bytes, bodyStart, bodyStart + bodySize) });
        s.skip(bodySize);
      }
    } else if (id === 0 && s.name() === 'name') {
      while (s.at < end) {
        const kind = s.byte();
        const length = s.u32();
        const next = s.at + length;
        if (kind === 1) {
          for (let n = s.u32(); n > 0; --n) {
            const index = s.u32();
            names.set(index, s.name());
          }
        }
        s.at = next;
      }
    }
    r.at = end;
  }
  for (const f of functions) f.name = names.get(f.index) ?? f.name ?? `wasm-function[${f.index}]`;
  return functions;
}
