// A tiny static web server for the page's tests and benchmarks: serves one folder on 127.0.0.1, on a
// port the system picks. Compressed, as a web server sends it: the build's own brotli or gzip file
// beside the file (NAME.br, NAME.gz) where there is one and the browser takes it, else gzipped on the
// way; or, as some static hosts do, every file as it is.
import { createServer } from 'node:http';
import { access, readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

const kEncodings = [['br', '.br'], ['gzip', '.gz']];
const exists = (file) => access(file).then(() => true, () => false);

// The body of `file` and its encoding for a browser that takes `accepted` (Accept-Encoding).
async function Body(file, accepted, compressed) {
  if (!compressed) return { body: await readFile(file) };
  const takes = (encoding) => accepted.split(',').some((e) => e.trim().split(';')[0] === encoding);
  for (const [encoding, suffix] of kEncodings) {
    if (takes(encoding) && await exists(file + suffix)) return { body: await readFile(file + suffix), encoding };
  }
  const body = await readFile(file);
  return takes('gzip') ? { body: gzipSync(body, { level: 9 }), encoding: 'gzip' } : { body };
}

// `redirects` maps a path to the address the server sends it on to, as some hosts send index.html on to
// its folder. `compressed: false` serves every file as it is.
export async function Serve(root, redirects = {}, { compressed = true } = {}) {
  const served = [];  // every request: path and bytes sent
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (Object.hasOwn(redirects, path)) {
      served.push({ path, bytes: 0, redirected: true });
      response.writeHead(301, { Location: redirects[path] }).end();
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root))) {
      response.writeHead(403).end();
      return;
    }
    try {
      const { body, encoding } = await Body(file, request.headers['accept-encoding'] ?? '', compressed);
      const headers = { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store',
                        Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      served.push({ path, bytes: body.length, encoding });
      response.writeHead(200, headers).end(body);
    } catch {
      served.push({ path, bytes: 0, missing: true });
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, served, close: () => new Promise((r) => server.close(r)) };
}
