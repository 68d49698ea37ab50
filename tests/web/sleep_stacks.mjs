// Asyncify saves and restores only the functions it instruments; one that is on the stack when the
// program sleeps but was left out would run on as if the sleep had returned, and resume wrongly. So the
// tests record the stack of every sleep of the program and check each of its WebAssembly functions
// against the module as built: a function that reads Asyncify's state is instrumented, any other on the
// stack at a sleep is a fault, named by the build's symbol map.
import { ReadSymbolMap, ReadWasmModule } from './wasm_module.mjs';

// Installs, in a page or a node program, a recorder of the stacks of the program's sleeps, each as the
// function indexes a browser names them by (wasm-function[N]), innermost first. The program sleeps
// through `global.ZefPage.sleep`, which the recorder wraps whenever it is set; it counts each distinct
// stack in `global.zefSleepStacks` and hands a new one to `global.zefNewSleepStack` if there is one. Its
// source also runs in pages, so it uses nothing from outside.
export function InstallSleepRecorder(global = globalThis) {
  const stacks = new Map();
  global.zefSleepStacks = stacks;
  const wrap = (target) => {
    const sleep = target.sleep.bind(target);
    target.sleep = (...args) => {
      const limit = Error.stackTraceLimit;
      Error.stackTraceLimit = Infinity;
      const text = new Error().stack;
      Error.stackTraceLimit = limit;
      const key = [...text.matchAll(/wasm-function\[(\d+)\]/g)].map((m) => m[1]).join(',');
      if (!stacks.has(key)) global.zefNewSleepStack?.(key);
      stacks.set(key, (stacks.get(key) ?? 0) + 1);
      return sleep(...args);
    };
  };
  let held;
  Object.defineProperty(global, 'ZefPage', {
    configurable: true,
    get: () => held,
    set: (value) => {
      held = value;
      if (value && typeof value.sleep === 'function') wrap(value);
    },
  });
}

// The distinct stacks at a sleep in every page that RecordSleepStacks was given.
export const recordedSleepStacks = new Set();

// Records the stacks of the program's sleeps in every document `page` opens from now on.
export async function RecordSleepStacks(page) {
  await page.exposeFunction('zefNewSleepStack', (key) => { recordedSleepStacks.add(key); });
  await page.evaluateOnNewDocument(InstallSleepRecorder);
}

// The faults in `stacks` (each a comma-separated list of function indexes, innermost first) against
// the module at `wasmPath` and its symbol map: one sentence for each function that is on the stack at
// a sleep but not instrumented. Also each stack by its functions' names.
export function SleepStackFaults(stacks, wasmPath, symbolsPath) {
  const functions = ReadWasmModule(wasmPath, ReadSymbolMap(symbolsPath));
  const byName = (name) => {
    const f = functions.find((g) => g.name === name);
    if (!f) throw new Error(`${wasmPath} has no ${name}: is it built with Asyncify, and is ${symbolsPath} its symbol map?`);
    return f;
  };
  // Asyncify's state: the global that both its start and its stop of an unwind set.
  const start = byName('asyncify_start_unwind').globals.written;
  const state = [...byName('asyncify_stop_unwind').globals.written].find((g) => start.has(g));
  const functionsOf = (stack) => stack.split(',').filter((s) => s !== '').map((s) => {
    const f = functions[Number(s)];
    if (!f) throw new Error(`a sleep's stack names wasm-function[${s}], which ${wasmPath} does not have`);
    return f;
  });
  const outside = new Map();  // a function left out -> a stack it was on
  for (const stack of stacks) {
    for (const f of functionsOf(stack)) {
      if (!f.imported && !f.globals.read.has(state) && !outside.has(f)) outside.set(f, stack);
    }
  }
  const names = (stack) => functionsOf(stack).map((f) => f.name).join(' <- ');
  const faults = [...outside].map(([f, stack]) =>
    `${f.name} is on the stack at a sleep, but Asyncify does not instrument it (host/web/waiting_functions.txt ` +
    `names what it does); the stack, innermost first: ${names(stack)}`);
  return { faults, named: [...stacks].map(names) };
}

// Throws with every fault of the stacks recorded so far, should there be one (an Error whose
// `sleepStacks` is true); else says what it checked.
export function CheckSleepStacks(pageDir, symbolsPath) {
  if (recordedSleepStacks.size === 0) throw new Error('no sleep of the program was recorded: does the page no longer sleep through ZefPage.sleep?');
  const { faults } = SleepStackFaults(recordedSleepStacks, `${pageDir}/zefpilot.wasm`, symbolsPath);
  if (faults.length > 0) throw Object.assign(new Error(faults.join('\n')), { sleepStacks: true });
  return `${recordedSleepStacks.size} distinct stacks at the program's sleeps, every function on them instrumented by Asyncify`;
}

// A test's arguments without `--symbols MAP`, and MAP (null without it).
export function TakeSymbolsOption(args) {
  const at = args.indexOf('--symbols');
  if (at < 0) return [args, null];
  return [[...args.slice(0, at), ...args.slice(at + 2)], args[at + 1]];
}
