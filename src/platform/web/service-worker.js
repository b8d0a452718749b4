// Keeps the whole game in one cache per build, so a second start needs no network and an update
// never mixes the files of two builds. A new build installs in the background while the old one
// plays and takes over at the next start (the page closed and opened again), or at once when the
// player takes it from the menu's update prompt.
const CACHE = 'pan-dash-@VERSION@';
const PRECACHE = @PRECACHE@;
// Where the first visit's page left the responses it downloaded itself, for this build only.
const DOWNLOADS = 'pan-dash-downloads-@BUILD@';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const downloads = await caches.open(DOWNLOADS);
    for (const url of PRECACHE) {
      const downloaded = await downloads.match(url);
      await (downloaded ? cache.put(url, downloaded) : cache.add(url));
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('pan-dash-') && name !== CACHE) {
        await caches.delete(name);
      }
    }
    // The first visit's page comes under the worker at once; it is the same build.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Every address of the page (with a query or not) is the cached page of this build.
    const cached = request.mode === 'navigate'
      ? await cache.match('./')
      : await cache.match(request);
    return cached || fetch(request);
  })());
});
