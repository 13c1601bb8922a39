// web/serve.py over http: each file as the copy the request's
// Accept-Encoding takes, with its content type; nothing outside the folder.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const support = require('./support');

// A small site: a hashed program with both copies, a manifest with only a
// gzip copy, a script with none; beside it a file no request may reach.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'divan-serve-'));
const site = path.join(scratch, 'site');
const files = {
  'index.html': '<!doctype html><title>t</title>',
  'divan.0123456789.wasm': '\0asm program',
  'manifest.webmanifest': '{"name": "t"}',
  'page.0123456789.js': 'let page;',
  'page.0123456789.css': 'body {}',
  'favicon.0123456789.svg': '<svg/>',
};
fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
for (const [name, body] of Object.entries(files)) fs.writeFileSync(path.join(site, name), body);
for (const name of ['divan.0123456789.wasm', 'manifest.webmanifest']) {
  fs.writeFileSync(path.join(site, name + '.gz'), zlib.gzipSync(files[name]));
}
fs.writeFileSync(path.join(site, 'divan.0123456789.wasm.br'), zlib.brotliCompressSync(files['divan.0123456789.wasm']));
fs.writeFileSync(path.join(site, 'sub', 'index.html'), 'sub');
fs.writeFileSync(path.join(scratch, 'secret'), 'not to be served');
fs.symlinkSync(path.join(scratch, 'secret'), path.join(site, 'link-out'));

let server, base;
test.before(async () => {
  server = await support.serveSite(site);
  base = server.url;
});
test.after(async () => {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The raw request: the path goes out exactly as written.
function get(target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request(base + '/', { method, headers, path: target }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

function decoded(response) {
  const coding = response.headers['content-encoding'];
  if (coding === 'br') return zlib.brotliDecompressSync(response.body).toString();
  if (coding === 'gzip') return zlib.gunzipSync(response.body).toString();
  return response.body.toString();
}

test('serves on this computer only, unless told otherwise', () => {
  assert.match(server.banner, /^Serving .* at http:\/\/127\.0\.0\.1:\d+\/$/);
});

test('each file goes out as the copy the Accept-Encoding takes', async () => {
  const cases = [
    // [file, Accept-Encoding, coding sent]
    ['/divan.0123456789.wasm', 'gzip, deflate, br', 'br'],
    ['/divan.0123456789.wasm', 'gzip', 'gzip'],
    ['/divan.0123456789.wasm', 'br;q=0, gzip;q=0.5', 'gzip'],
    ['/divan.0123456789.wasm', '*', 'br'],
    ['/divan.0123456789.wasm', 'br;q=0, *', 'gzip'],
    ['/divan.0123456789.wasm', 'gzip;q=0, identity', undefined],
    ['/divan.0123456789.wasm', undefined, undefined],
    ['/manifest.webmanifest', 'gzip, br', 'gzip'],  // no brotli copy
    ['/page.0123456789.js', 'gzip, br', undefined],  // no copy at all
  ];
  for (const [file, accept, coding] of cases) {
    const what = `${file} with Accept-Encoding ${accept}`;
    const response = await get(file, accept === undefined ? {} : { 'Accept-Encoding': accept });
    assert.equal(response.status, 200, what);
    assert.equal(response.headers['content-encoding'], coding, what);
    assert.equal(response.headers.vary, 'Accept-Encoding', what);
    assert.equal(Number(response.headers['content-length']), response.body.length, what);
    assert.equal(decoded(response), files[file.slice(1)], what);
  }
  const head = await get('/divan.0123456789.wasm', { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(head.headers['content-encoding'], 'br');
});

test('content types, folders and caching', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', 'no-cache'],
    ['/index.html?seed=1', 'text/html; charset=utf-8', 'no-cache'],
    ['/sub/', 'text/html; charset=utf-8', 'no-cache'],
    ['/divan.0123456789.wasm', 'application/wasm', 'public, max-age=31536000, immutable'],
    ['/manifest.webmanifest', 'application/manifest+json', 'no-cache'],
    ['/page.0123456789.js', 'text/javascript; charset=utf-8', 'public, max-age=31536000, immutable'],
    ['/page.0123456789.css', 'text/css; charset=utf-8', 'public, max-age=31536000, immutable'],
    ['/favicon.0123456789.svg', 'image/svg+xml', 'public, max-age=31536000, immutable'],
  ];
  for (const [target, type, cache] of cases) {
    const response = await get(target, { 'Accept-Encoding': 'gzip, br' });
    assert.equal(response.status, 200, target);
    assert.equal(response.headers['content-type'], type, target);
    assert.equal(response.headers['cache-control'], cache, target);
  }
  assert.equal((await get('/sub/')).body.toString(), 'sub');
});

test('nothing outside the folder is served', async () => {
  for (const target of ['/../secret', '/%2e%2e/secret', '/sub/..%2f..%2fsecret', '/sub/%2E%2E/%2E%2E/secret',
                        '/..\\secret', '/link-out', '/%00index.html']) {
    const response = await get(target);
    assert.equal(response.status, 403, target);
    assert.ok(!response.body.toString().includes('not to be served'), target);
  }
  assert.equal((await get('/missing.js')).status, 404);
  assert.equal((await get('/sub/../index.html')).status, 403);
  assert.equal((await get('/', {}, 'POST')).status, 501);
});
