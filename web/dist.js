// node web/dist.js SITE DIR: the site to deploy, from the web build's
// folder SITE into DIR: only the site's own files, each but index.html,
// the manifest and the service worker named by a hash of its content (so a
// browser never mixes the files of two builds), each with a gzip (.gz) and
// a brotli (.br) copy beside it for servers that send those. What an earlier
// run put into DIR goes first; other files there stay.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node web/dist.js SITE DIR');
  process.exit(2);
}

const read = (name) => fs.readFileSync(path.join(site, name));
const hashOf = (body) => crypto.createHash('sha256').update(body).digest('hex').slice(0, 10);
const hashedName = (name, body) => name.replace(/(\.[a-z0-9]+)$/, `.${hashOf(body)}$1`);

// The files in the order their names are needed: each one's body may name
// the ones before it.
const names = {};
const bodies = {};
function add(name, body) {
  names[name] = name === 'index.html' || name === 'manifest.webmanifest' ||
                name === 'service-worker.js' ? name : hashedName(name, body);
  bodies[names[name]] = body;
}
const replaceAll = (text, from, to) => text.split(from).join(to);
const faces = ['type-1.ttf', 'type-2.ttf', 'type-3.ttf'];
for (const name of ['divan.wasm', 'divan.data', 'divan.js', 'favicon.svg', 'naskh.ttf', ...faces]) {
  if (fs.existsSync(path.join(site, name))) add(name, read(name));
}
const typeface = names['naskh.ttf'] || 'naskh.ttf';
add('page.css', Buffer.from(replaceAll(read('page.css').toString(), 'url("naskh.ttf")',
                                        `url("${typeface}")`)));
const table = {};
for (const name of ['divan.js', 'divan.wasm', 'divan.data', ...faces]) {
  if (names[name]) table[name] = names[name];
}
add('page.js', Buffer.from(read('page.js').toString().replace('{/*site files*/}', JSON.stringify(table))));
add('manifest.webmanifest', Buffer.from(replaceAll(read('manifest.webmanifest').toString(),
                                                   '"favicon.svg"', `"${names['favicon.svg']}"`)));
let index = read('index.html').toString();
for (const name of ['page.css', 'page.js', 'favicon.svg']) {
  index = replaceAll(index, `"${name}"`, `"${names[name]}"`);
}
add('index.html', Buffer.from(index));
const cached = ['./', ...Object.values(names).filter((n) => n !== 'service-worker.js')];
const version = hashOf(Buffer.from(cached.join('\n')));
add('service-worker.js', Buffer.from(read('service-worker.js').toString()
    .replace(/const version = '[^']*';/, `const version = '${version}';`)
    .replace(/const files = \[[^\]]*\];/, `const files = ${JSON.stringify(cached)};`)));

// What an earlier run wrote: the site's names, hashed or not, and their copies.
fs.mkdirSync(out, { recursive: true });
const ours = /^(index\.html|manifest\.webmanifest|service-worker\.js|(divan|page|favicon|naskh|type-[1-9])(\.[0-9a-f]{10})?\.(js|wasm|data|css|svg|ttf))(\.gz|\.br)?$/;
for (const entry of fs.readdirSync(out)) {
  if (ours.test(entry)) fs.rmSync(path.join(out, entry));
}
let raw = 0, gz = 0, br = 0;
for (const [name, body] of Object.entries(bodies)) {
  const gzip = zlib.gzipSync(body, { level: 9 });
  const brotli = zlib.brotliCompressSync(body, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  });
  fs.writeFileSync(path.join(out, name), body);
  fs.writeFileSync(path.join(out, name + '.gz'), gzip);
  fs.writeFileSync(path.join(out, name + '.br'), brotli);
  raw += body.length;
  gz += gzip.length;
  br += brotli.length;
}
console.log(`${out}: ${Object.keys(bodies).length} files, ${raw} bytes (gzip ${gz}, brotli ${br})`);
