// A tiny static web server for the page's tests and benchmarks: serves one folder on 127.0.0.1, on a
// port the system picks, gzipped as a web server would send it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// `redirects` maps a path to the address the server sends it on to, as some hosts send index.html on to
// its folder.
export async function Serve(root, redirects = {}) {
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
      let body = await readFile(file);
      const headers = { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' };
      if ((request.headers['accept-encoding'] ?? '').includes('gzip')) {
        body = gzipSync(body, { level: 9 });
        headers['Content-Encoding'] = 'gzip';
      }
      served.push({ path, bytes: body.length });
      response.writeHead(200, headers).end(body);
    } catch {
      served.push({ path, bytes: 0, missing: true });
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, served, close: () => new Promise((r) => server.close(r)) };
}
