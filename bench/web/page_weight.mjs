// The page's weight (make bench): each file a browser fetches, raw and in the gzipped and brotli forms
// that the build writes beside it, and the program's ten largest functions, named by its symbol map.
// The budget: the whole page at most 180 KB gzipped and 150 KB brotli-compressed.
// Usage: node page_weight.mjs PAGE_DIR SYMBOL_MAP. Exits 1 when the page is over its budget.
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { PageFiles } from '../../tests/web/page_files.mjs';
import { ReadSymbolMap, ReadWasmModule } from '../../tests/web/wasm_module.mjs';

const [pageDir, symbols] = process.argv.slice(2);
const kBudgets = { gzipped: 180, brotli: 150 };  // KB

const size = (name) => statSync(join(pageDir, name)).size;
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(7);
const rows = PageFiles(pageDir).map((name) => ({ name, raw: size(name), gzipped: size(name + '.gz'), brotli: size(name + '.br') }));
rows.sort((a, b) => b.raw - a.raw);
const total = { name: 'the page', raw: 0, gzipped: 0, brotli: 0 };
for (const r of rows) for (const form of ['raw', 'gzipped', 'brotli']) total[form] += r[form];

console.log(`${'file'.padEnd(24)}  raw KB  gzip KB  brotli KB`);
for (const r of [...rows, total]) console.log(`${r.name.padEnd(24)} ${kb(r.raw)}  ${kb(r.gzipped)}    ${kb(r.brotli)}`);

const functions = ReadWasmModule(join(pageDir, 'zefpilot.wasm'), ReadSymbolMap(symbols)).filter((f) => !f.imported);
const code = functions.reduce((sum, f) => sum + f.bodySize, 0);
console.log(`\nzefpilot.wasm: ${functions.length} functions, ${kb(code).trim()} KB of code; the ten largest:`);
for (const f of [...functions].sort((a, b) => b.bodySize - a.bodySize).slice(0, 10)) {
  const name = f.name.length > 150 ? f.name.slice(0, 149) + '…' : f.name;
  console.log(`${String(f.bodySize).padStart(7)} B  ${name}`);
}

let over = false;
for (const [form, limit] of Object.entries(kBudgets)) {
  const ok = total[form] / 1024 <= limit;
  over ||= !ok;
  console.log(`${ok ? 'ok  ' : 'OVER'} the page ${form}: ${kb(total[form]).trim()} KB (budget ${limit} KB)`);
}
process.exit(over ? 1 : 0);
