// Keeps the whole game in a cache so it starts and plays offline after the first visit. The
// cache name carries the build's fingerprint: a new build installs beside the old one and
// removes it once it takes over.
'use strict';
const CACHE = 'roadside-market-@MARKET_BUILD_ID@';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'market.js', 'market.wasm', 'manifest.webmanifest', 'icon.svg',
  'icon-192.png', 'icon-512.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Cache first: the files of one build never change, and the network may be gone.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
