// A small static server for the built site, on 127.0.0.1 only. Used by ./run.sh to play the web
// build and by the browser test. It serves as a real host would: the brotli or gzip file the
// build wrote beside each file when the browser takes it, validators for revalidation, the
// game's files, whose address names their build, as never changing, and the headers the site's
// _headers file names.
//   node web/serve.mjs SITE_DIR [PORT]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};
// Preferred first.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

const fileStat = (file) => stat(file).catch(() => null);

// The encoding to send and the file that holds it: the best one the browser accepts and the
// build wrote, else the file as it is.
async function representation(file, acceptEncoding) {
  for (const encoding of ENCODINGS) {
    if (!new RegExp(`\\b${encoding.name}\\b`).test(acceptEncoding)) continue;
    const found = await fileStat(file + encoding.suffix);
    if (found?.isFile()) return { encoding: encoding.name, file: file + encoding.suffix, stat: found };
  }
  return { encoding: null, file, stat: await fileStat(file) };
}

// The headers the site asks for in its _headers file, the form static hosts read: a path on a
// line of its own, then its headers indented beneath it. Read with each request, like the files.
async function siteHeaders(root, pathname) {
  const text = await readFile(join(root, '_headers'), 'utf8').catch(() => '');
  const headers = {};
  let applies = false;
  for (const line of text.split('\n')) {
    if (!line.trim()) continue;
    if (!/^\s/.test(line)) {
      applies = line.trim() === pathname;
    } else if (applies) {
      const colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
  }
  return headers;
}

// Serves SITE_DIR. `sent` lists every response (path with query, status, body bytes), read
// from disk each time, so a site rewritten while the server runs is served as it is now.
export function startServer(siteDir, port = 0) {
  const root = resolve(siteDir);
  const sent = [];
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const finish = (status, headers, body = '') => {
      response.writeHead(status, headers).end(body);
      sent.push({ path: url.pathname + url.search, status, bytes: body.length });
    };
    try {
      let file = normalize(join(root, decodeURIComponent(url.pathname)));
      if (file !== root && !file.startsWith(root + sep)) return finish(403, {});
      // The host's own file, not the site's.
      if (file === join(root, '_headers')) throw new Error('not found');
      if ((await fileStat(file))?.isDirectory()) file = join(file, 'index.html');
      const chosen = await representation(file, request.headers['accept-encoding'] || '');
      if (!chosen.stat?.isFile()) throw new Error('not found');
      const etag = `"${chosen.stat.size.toString(16)}-${Math.round(chosen.stat.mtimeMs).toString(16)}` +
        `-${chosen.encoding || 'identity'}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
        ...(chosen.encoding ? { 'Content-Encoding': chosen.encoding } : {}),
        ...(await siteHeaders(root, url.pathname)),
      };
      if (request.headers['if-none-match'] === etag) return finish(304, headers);
      const body = await readFile(chosen.file);
      finish(200, { ...headers, 'Content-Length': body.length }, body);
    } catch {
      finish(404, { 'Content-Type': 'text/plain' }, 'not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1',
      () => done({ server, url: `http://127.0.0.1:${server.address().port}/`, sent }));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(siteDir, Number(port) || 8080);
  console.log(`Roadside Market is served at ${url} (Ctrl+C stops it)`);
}
