// Keeps the site for use offline: every file of it is fetched into the cache
// when the worker installs. Files whose names carry their content's hash
// (a deployed site: web/build.sh --dist) come from the cache; the others
// (index.html, this worker, a build tree's files) from the network while it
// answers, and from the cache when it does not.
'use strict';

const version = 'dev';  // the deployed site's hash of all its files
const files = ['./', 'index.html', 'page.js', 'page.css', 'favicon.svg', 'manifest.webmanifest',
               'naskh.ttf', 'type-1.ttf', 'type-2.ttf', 'type-3.ttf', 'divan.js', 'divan.wasm',
               'divan.data'];
const cacheName = 'divan-' + version;
const hashed = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    // A part a site lacks (the typeface) does not keep the rest out.
    .then((cache) => Promise.all(files.map((file) => cache.add(file).catch(() => null))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('divan-') && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const cached = () => caches.match(request, { ignoreSearch: true });
  if (hashed.test(new URL(request.url).pathname)) {
    event.respondWith(cached().then((hit) => hit || fetch(request)));
    return;
  }
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => cached().then((hit) => hit || Response.error())));
});
