// The check of the program's sleeps (sleep_stacks.mjs) finds a function that Asyncify leaves out. The
// fixture, built with the page program's Asyncify list but for node, sleeps through the page's own
// Sleep once from main and once through a function that host/web/waiting_functions.txt does not name:
// the check must name that function, and nothing else.
// Usage: node test_sleep_stacks.mjs PROGRAM.js (built with --emit-symbol-map, its .wasm beside it)
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { InstallSleepRecorder, SleepStackFaults } from './sleep_stacks.mjs';

const program = resolve(process.argv[2]);
const wasm = program.replace(/\.js$/, '.wasm');
// The program reads its module from the file: node's fetch takes no file paths, and the program
// would reach for it (as `node --no-experimental-fetch` keeps it from doing).
delete globalThis.fetch;
InstallSleepRecorder(globalThis);
globalThis.ZefPage = { sleep: (millis) => new Promise((done) => setTimeout(done, millis)) };

const failures = [];
const Expect = (condition, what) => {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
  if (!condition) failures.push(what);
};

// Once the program has run to its end and nothing is left to wait for.
process.once('beforeExit', () => {
  const stacks = [...globalThis.zefSleepStacks.keys()];
  Expect(stacks.length === 2, `the program slept on two stacks (${stacks.length})`);
  const { faults, named } = SleepStackFaults(stacks, wasm, `${program}.symbols`);
  for (const stack of named) console.log(`  a sleep's stack: ${stack}`);
  for (const fault of faults) console.log(`  the check says: ${fault}`);
  Expect(faults.length === 1, `one fault (${faults.length})`);
  Expect(faults.length === 1 && faults[0].startsWith('(anonymous namespace)::SleepOutsideTheWaitingFunctions() is on the stack at a sleep, but Asyncify does not instrument it'),
         'the fault names the function outside the list');
  Expect(faults.every((f) => !f.startsWith('main ')), 'main, which the list names, is no fault');
  process.exitCode = failures.length === 0 ? 0 : 1;
});

createRequire(import.meta.url)(program);
