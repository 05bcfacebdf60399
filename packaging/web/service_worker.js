// Keeps the page's files for a visit without the network. The build writes the version, a hash of the kept
// files' contents, and their names: a new build is a new worker, which keeps the new files and drops the old.
// The network comes first, so an online visit always has the files the server has now; the kept ones answer
// only when it fails, and they are all of one build.
'use strict';
const version = '@KORVANE_PAGE_VERSION@';
const keptFiles = [@KORVANE_PAGE_KEPT_FILES@];
const cacheName = `korvane-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Checked with the server, so that the kept files are this build's, but taken from the browser's HTTP cache
    // where the server says they have not changed: the visit that installs the worker fetches them only once.
    await cache.addAll(keptFiles.map((name) => new Request(name, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('korvane-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1) || 'korvane.html';
  if (!keptFiles.includes(name)) return;
  event.respondWith((async () => {
    try {
      return await fetch(event.request);
    } catch (offline) {
      const kept = await caches.open(cacheName).then((cache) => cache.match(name));
      if (kept) return kept;
      throw offline;
    }
  })());
});
