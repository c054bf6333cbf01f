// Keeps the whole game in a cache so it starts and plays offline after the first visit. Each
// build has a cache of its own, named by the build's fingerprint, and becomes the one served only
// once every file of it is in: a page never runs the script of one build with the module of
// another. The page asks for the game's files by build (market.js?v=...), so a page that started
// on the build before still finds its own files while a new build takes over.
'use strict';
const BUILD = '@MARKET_BUILD_ID@';
const PREFIX = 'roadside-market-';
const CACHE = PREFIX + BUILD;
const PAGE = 'index.html';
const FILES = [PAGE, 'page.js', 'page.css', `market.js?v=${BUILD}`, `market.wasm?v=${BUILD}`,
  `market.deferred.wasm?v=${BUILD}`, 'manifest.webmanifest', 'icon.svg', 'icon-192.png',
  'icon-512.png', 'apple-touch-icon.png'];

// The page as the visit asked for it ('./' or 'index.html'), so that on a first visit the
// browser's cache hands it over instead of downloading it again under the other name.
async function pageAddress() {
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  return windows.some((client) => new URL(client.url).pathname.endsWith('/')) ? './' : PAGE;
}

async function fetchBuild(mode) {
  const page = await pageAddress();
  return Promise.all(FILES.map(async (file) => {
    const response = await fetch(file === PAGE ? page : file, { cache: mode });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return [file, response];
  }));
}

async function install() {
  // On a first visit the page has just downloaded these files, and the browser's HTTP cache
  // hands them over without a second download. A new build goes past that cache to the server,
  // so no file of the build before can slip in.
  const earlier = (await caches.keys()).some((name) => name.startsWith(PREFIX));
  const responses = await fetchBuild(earlier ? 'reload' : 'default');
  const cache = await caches.open(CACHE);
  try {
    for (const [file, response] of responses) {
      if (file === PAGE) await cache.put('./', response.clone());
      await cache.put(file, response);
    }
  } catch (error) {
    // A build that is not all in is never served (the cache may be full).
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The build just before stays until the next one: a page that started on it may still be
    // asking for its files.
    const older = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
    await Promise.all(older.slice(0, -1).map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// Cache first: the files of one build never change, and the network may be gone. A file named
// by build is looked for in every build's cache; the others come from this build's.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const byBuild = new URL(event.request.url).searchParams.has('v');
    const own = await (await caches.open(CACHE)).match(event.request, { ignoreSearch: !byBuild });
    const hit = own || (byBuild && await caches.match(event.request));
    return hit || fetch(event.request);
  })());
});
