// The page as an app and offline, in Debian's chromium: its manifest parses and names icons that are
// there at the sizes it says; after a first visit the page loads and plays from its service worker's
// cache with the server gone, also from a host that sends index.html on to its folder; a rebuild is a
// new worker that takes over once no tab shows the old build; the zip for game portals holds the page at
// its root and nothing else; and each of the page's files has its gzipped and brotli-compressed forms
// beside it, for servers that send those.
// Usage: node test_offline.mjs PAGE_DIR ARTIFACT_DIR. A log stays in ARTIFACT_DIR.
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync, inflateRawSync } from 'node:zlib';
import { LaunchChromium } from './browser.mjs';
import { Serve } from './serve.mjs';
import { AtMenu, OpenPage, Picture, Sleep, Wait } from './page_probe.mjs';
import { PageFiles, WorkerFiles } from './page_files.mjs';
import { Person, Random } from './person.mjs';

const [pageDir, artifacts] = process.argv.slice(2);
const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
mkdirSync(artifacts, { recursive: true });
const log = [];
const note = (line) => { log.push(line); console.log(line); };
const random = Random(7);

function Expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
  note('ok: ' + what);
}

const read = (name) => readFileSync(join(pageDir, name));
const relative = (path) => !/^([a-z][a-z0-9+.-]*:|\/|\\)/i.test(path) && !path.split('/').includes('..');

// A PNG's width and height, from its header.
function PngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature) || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The files in a zip, by name in the order stored, with their contents, from its central directory.
function ZipEntries(zip) {
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (end < 0) throw new Error('the zip has no end of central directory');
  const entries = new Map();
  let at = zip.readUInt32LE(end + 16);
  for (let i = zip.readUInt16LE(end + 10); i > 0; --i) {
    if (zip.readUInt32LE(at) !== 0x02014b50) throw new Error('a broken central directory in the zip');
    const method = zip.readUInt16LE(at + 10), stored = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28);
    const name = zip.toString('utf8', at + 46, at + 46 + nameLength);
    const local = zip.readUInt32LE(at + 42);
    const data = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const packed = zip.subarray(data, data + stored);
    entries.set(name, method === 8 ? inflateRawSync(packed) : packed);
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return entries;
}


// The manifest that index.html links, and the icons it names.
function CheckManifest() {
  const html = read('index.html').toString();
  const link = /<link rel="manifest" href="([^"]+)">/.exec(html);
  Expect(link && relative(link[1]), `index.html links a manifest by a relative path (${link?.[1]})`);
  const manifest = JSON.parse(read(link[1]).toString());
  Expect(manifest.name === 'ZEF Pilot' && manifest.short_name && manifest.start_url === '.' &&
         ['standalone', 'fullscreen'].includes(manifest.display) && manifest.background_color === '#000000' &&
         manifest.theme_color, `the manifest names the app "${manifest.name}", starts in its folder, ${manifest.display}`);
  const sizes = { any: new Set(), maskable: new Set() };
  for (const icon of manifest.icons) {
    const size = existsSync(join(pageDir, icon.src)) ? PngSize(read(icon.src)) : null;
    Expect(relative(icon.src) && icon.type === 'image/png' && size === icon.sizes,
           `the icon ${icon.src} is a PNG of ${icon.sizes}, as the manifest says (${size})`);
    for (const purpose of (icon.purpose ?? 'any').split(' ')) sizes[purpose].add(icon.sizes);
  }
  Expect(sizes.any.has('192x192') && sizes.any.has('512x512') && sizes.maskable.size > 0,
         'icons of 192 and 512 pixels, and a maskable one');
}

// Every file the page names: from index.html, from each script it names (the page's, the program's and
// the worker's), and the manifest's icons.
function Referenced() {
  const named = new Set(['index.html']);
  const html = read('index.html').toString();
  for (const [, path] of html.matchAll(/(?:href|src)="([^"]+)"/g)) named.add(path);
  for (const name of named) {
    if (!name.endsWith('.js') || !existsSync(join(pageDir, name))) continue;
    for (const [, path] of read(name).toString().matchAll(/['"]([\w.-]+\.(?:js|wasm|png|webmanifest|html))['"]/g)) named.add(path);
  }
  const manifest = JSON.parse(read(/<link rel="manifest" href="([^"]+)">/.exec(html)[1]).toString());
  for (const icon of manifest.icons) named.add(icon.src);
  return named;
}

function CheckZip() {
  const zip = read('zefpilot-web.zip');
  const entries = ZipEntries(zip);
  const names = [...entries.keys()];
  note(`the zip, ${zip.length} bytes: ${names.join(', ')}`);
  Expect(entries.has('index.html'), 'the zip holds index.html at its root');
  Expect(names.every((name) => relative(name) && !name.includes('/')), 'every name in the zip is a file at its root');
  const named = Referenced();
  const missing = [...named].filter((name) => !entries.has(name));
  Expect(missing.length === 0 && [...named].every(relative),
         `the zip holds every file the page names, by relative paths (${[...named].sort().join(', ')})` +
         (missing.length ? `; missing: ${missing.join(', ')}` : ''));
  const extra = names.filter((name) => !named.has(name));
  Expect(extra.length === 0, 'the zip holds nothing else' + (extra.length ? `: ${extra.join(', ')}` : ''));
  Expect(names.every((name) => entries.get(name).equals(read(name))), 'each file in the zip is the page\'s own');
  Expect(names.join() === [...names].sort().join(), 'the zip\'s files are in the order of their names');
}

// NAME.gz and NAME.br beside each of the page's files, each the file itself once decompressed, and
// neither among the files the worker keeps.
function CheckCompressed() {
  const files = PageFiles(pageDir);
  Expect(files.every((name) => gunzipSync(read(name + '.gz')).equals(read(name))),
         `each of the page's ${files.length} files gzipped beside it`);
  Expect(files.every((name) => brotliDecompressSync(read(name + '.br')).equals(read(name))),
         'each of them brotli-compressed beside it');
  Expect(!files.some((name) => /\.(gz|br)$/.test(name)), 'the worker keeps none of the compressed forms');
}

// Until the page's folder has an active worker (the first visit installs it).
async function WorkerActive(page) {
  await Wait(page, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
             'the service worker active', 10000);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The first visit and one with the server gone, on a host that sends index.html on to its folder (the
// worker keeps the file, not the redirect, which a page may not be answered with).
async function Offline(browser) {
  const server = await Serve(pageDir, { '/index.html': '/' });
  const page = await OpenPage(browser, server, (p) => p.setViewport({ width: 1024, height: 768 }));
  await WorkerActive(page);
  const session = await page.createCDPSession();
  const { errors } = await session.send('Page.getAppManifest');
  Expect(errors.length === 0, 'chromium parses the manifest without an error' + errors.map((e) => ': ' + e.message).join(''));
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  Expect(installabilityErrors.length === 0,
         'chromium finds the page installable' + installabilityErrors.map((e) => ': ' + e.errorId).join(''));
  await session.detach();
  const version = /'([0-9a-f]{16})'/.exec(read('sw.js').toString())[1];
  const names = await cacheNames(page);
  Expect(names.length === 1 && names[0] === `zefpilot ${server.url} ${version}`,
         `the page's files in one cache of this build's own (${names})`);

  await server.close();
  const refused = await fetch(server.url).then(() => false, () => true);
  Expect(refused, 'the server is gone');
  const response = await page.reload();
  Expect(response.fromServiceWorker(), 'the page comes from its service worker');
  await Wait(page, () => window.zefStartLineAt !== undefined, 'the start line offline', 5000);
  Expect(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker controls the page');
  const person = new Person(page, random);
  await person.click('#monitor');
  await Wait(page, () => ZefPage.waiting, 'the menu offline', 5000);
  Expect(await AtMenu(page), 'offline: a click starts the program at the menu');
  await person.typeLine('2');
  const end = Date.now() + 3000;
  while (await AtMenu(page) && Date.now() < end) await Sleep(50);
  Expect(!(await AtMenu(page)) && (await Picture(page)).count([0, 0, 170]) > 1000, 'offline: 2 Enter shows the instructions');
  Expect(page.problems.length === 0, 'offline: no console errors: ' + page.problems.join('; '));
  await page.close();
}

// The worker's versions in this browser, by id, as chromium reports them.
async function WorkerVersions(browser) {
  const session = await (await browser.pages())[0].createCDPSession();
  const versions = new Map();
  session.on('ServiceWorker.workerVersionUpdated', (e) => {
    for (const v of e.versions) versions.set(v.versionId, v);
  });
  await session.send('ServiceWorker.enable');
  return versions;
}

// Until `condition` holds for the versions of the worker at `url`.
async function Until(versions, url, condition, what) {
  const end = Date.now() + 10000;
  while (!condition([...versions.values()].filter((v) => v.scriptURL.startsWith(url)))) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await Sleep(50);
  }
}

// A build of the page in a folder of the test's own, rebuilt with a changed page.js: the worker is
// written again as the build writes it.
async function Rebuilt(browser) {
  const folder = join(artifacts, 'page');
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder);
  const files = WorkerFiles(read('sw.js').toString());
  for (const name of [...files, 'sw.js']) copyFileSync(join(pageDir, name), join(folder, name));
  const versions = await WorkerVersions(browser);
  const server = await Serve(folder);
  const first = await OpenPage(browser, server, (p) => p.setViewport({ width: 800, height: 600 }));
  await WorkerActive(first);
  await first.close();

  const worker = () => readFileSync(join(folder, 'sw.js')).toString();
  const before = worker();
  appendFileSync(join(folder, 'page.js'), 'window.zefRebuilt = true;\n');
  execFileSync(process.env.ZEF_CMAKE ?? 'cmake', [`-DPAGE_DIR=${folder}`, `-DFILES=${files.join(',')}`,
    `-DTEMPLATE=${join(sourceDir, 'host/web/page/sw.js.in')}`, '-P', join(sourceDir, 'host/web/service_worker.cmake')]);
  Expect(worker() !== before, 'a changed page.js is a new worker');

  // The tab opened after the rebuild still shows the old build whole; the new worker waits for it.
  const during = await OpenPage(browser, server, (p) => p.setViewport({ width: 800, height: 600 }));
  await Wait(during, async () => (await navigator.serviceWorker.getRegistration())?.waiting !== null,
             'the new worker installed', 10000);
  Expect(await during.evaluate(() => window.zefRebuilt === undefined), 'a tab open at the rebuild keeps the old build');
  Expect((await cacheNames(during)).length === 2, 'the new build\'s cache beside the old one meanwhile');
  await during.close();
  await Until(versions, server.url, (all) => all.some((v) => v.status === 'activated' && v.controlledClients.length === 0) &&
              all.filter((v) => v.status === 'redundant').length === 1, 'the new worker to take over');

  const after = await OpenPage(browser, server, (p) => p.setViewport({ width: 800, height: 600 }));
  Expect(await after.evaluate(() => window.zefRebuilt === true), 'with no tab on the old build, the next visit shows the new one');
  Expect((await cacheNames(after)).length === 1, 'the old build\'s cache is gone');
  Expect(after.problems.length === 0, 'the rebuilt page: no console errors: ' + after.problems.join('; '));
  await after.close();
  await server.close();
}

let failed = false;
let browser = null;
try {
  CheckManifest();
  CheckZip();
  CheckCompressed();
  browser = await LaunchChromium();
  await Offline(browser);
  await Rebuilt(browser);
} catch (e) {
  failed = true;
  note('FAILED: ' + e.message);
} finally {
  writeFileSync(join(artifacts, 'log.txt'), log.join('\n') + '\n');
  if (browser) {
    await Promise.race([browser.close(), Sleep(5000)]);
    browser.process()?.kill('SIGKILL');
  }
}
process.exit(failed ? 1 : 0);
