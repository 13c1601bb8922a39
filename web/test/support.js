// What the browser test needs around the page: a static file server, the
// key scripts of the reader's script mode as key presses, the native
// reader's pictures, and a PNG reader for them.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const contentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on a free port of the loopback address.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] ||
                                                'application/octet-stream' });
      response.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// The deployable site `dir` from web/serve.py (its precompressed copies)
// on a free port: { url, banner, close }.
function serveSite(dir) {
  const server = childProcess.spawn('python3', [path.join(__dirname, '..', 'serve.py'), dir,
                                                '--port', '0', '--quiet'],
                                    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const url = out.match(/http:\/\/\S+\//);
      if (url) {
        resolve({ url: url[0].replace(/\/$/, ''), banner: out.trim(),
                  close: () => new Promise((done) => { server.on('exit', done); server.kill(); }) });
      }
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended (${code})`)));
  });
}

// The characters a TrueType/OpenType face maps (its cmap's Unicode
// subtables of formats 4 and 12), as a Set of code points.
function faceCharacters(body) {
  const tables = body.readUInt16BE(4);
  let cmap = -1;
  for (let t = 0; t < tables; ++t) {
    if (body.toString('latin1', 12 + 16 * t, 16 + 16 * t) === 'cmap') cmap = body.readUInt32BE(20 + 16 * t);
  }
  const found = new Set();
  if (cmap < 0) return found;
  for (let s = 0, n = body.readUInt16BE(cmap + 2); s < n; ++s) {
    const platform = body.readUInt16BE(cmap + 4 + 8 * s);
    const at = cmap + body.readUInt32BE(cmap + 8 + 8 * s);
    if (platform !== 0 && platform !== 3) continue;
    const format = body.readUInt16BE(at);
    if (format === 4) {
      const segments = body.readUInt16BE(at + 6) / 2;
      const ends = at + 14, starts = ends + 2 * segments + 2;
      const deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
      for (let g = 0; g < segments; ++g) {
        const end = body.readUInt16BE(ends + 2 * g), start = body.readUInt16BE(starts + 2 * g);
        const delta = body.readUInt16BE(deltas + 2 * g), offset = body.readUInt16BE(offsets + 2 * g);
        for (let c = start; c <= end && c !== 0xFFFF; ++c) {
          const glyph = offset === 0 ? (c + delta) & 0xFFFF
            : body.readUInt16BE(offsets + 2 * g + offset + 2 * (c - start));
          if (glyph !== 0) found.add(c);
        }
      }
    } else if (format === 12) {
      for (let g = 0, groups = body.readUInt32BE(at + 12); g < groups; ++g) {
        const first = body.readUInt32BE(at + 16 + 12 * g), last = body.readUInt32BE(at + 20 + 12 * g);
        for (let c = first; c <= last; ++c) found.add(c);
      }
    }
  }
  return found;
}

// The script mode's key names as the browser's.
const keyNames = {
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  PgUp: 'PageUp', PgDn: 'PageDown', Home: 'Home', End: 'End', Ins: 'Insert', Del: 'Delete',
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Space: 'Space',
};
for (let n = 1; n <= 12; ++n) keyNames['F' + n] = 'F' + n;

// A key script (the reader's --script format) as [{press}] and [{type}]
// steps; idle polls need no step, since the page polls by itself.
function parseScript(script) {
  const steps = [];
  const tokens = /"((?:[^"\\\n]|\\.)*)"|#[^\n]*|(\S+)/g;
  for (let m; (m = tokens.exec(script)) !== null;) {
    if (m[1] !== undefined) {
      steps.push({ type: m[1].replace(/\\(.)/g, '$1') });
    } else if (m[2] !== undefined && !m[2].startsWith('idle:')) {
      if (!(m[2] in keyNames)) throw new Error(`unknown key name ${m[2]}`);
      steps.push({ press: keyNames[m[2]] });
    }
  }
  return steps;
}

// Reads a PNG of the reader's writer (8-bit RGB or RGBA, filter 0) as RGBA.
function readPng(file) {
  const png = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6)) throw new Error(`${file}: not 8-bit RGB`);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgba = Buffer.alloc(width * height * 4);
  const stride = 1 + width * channels;
  for (let y = 0; y < height; ++y) {
    if (raw[y * stride] !== 0) throw new Error(`${file}: filtered rows are not read`);
    for (let x = 0; x < width; ++x) {
      const from = y * stride + 1 + x * channels;
      const to = (y * width + x) * 4;
      rgba[to] = raw[from];
      rgba[to + 1] = raw[from + 1];
      rgba[to + 2] = raw[from + 2];
      rgba[to + 3] = channels === 4 ? raw[from + 3] : 255;
    }
  }
  return { width, height, rgba };
}

// The native reader's picture at the end of a key script.
function nativePicture({ divan, collection, seed }, scriptFile, pngFile) {
  const result = childProcess.spawnSync(divan, [
    '--data', collection, '--seed', String(seed), '--script', scriptFile,
    '--screenshot', pngFile, '--dump', 'text'], { encoding: 'utf8' });
  if (result.status !== 0) {
    throw new Error(`${divan} --script ${scriptFile}: exit ${result.status}\n${result.stderr}`);
  }
  return readPng(pngFile);
}

// The browser: $DIVAN_CHROMIUM, else the first Chromium on PATH.
function findChromium() {
  if (process.env.DIVAN_CHROMIUM) return process.env.DIVAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here
      }
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set DIVAN_CHROMIUM)');
}

// Where two RGBA pictures of the same size differ: the count of pixels and
// the first one's cell.
function difference(a, b, width) {
  let count = 0;
  let first = null;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
      if (first === null) {
        const pixel = i / 4;
        first = { row: Math.floor(pixel / width / 16) + 1, column: Math.floor((pixel % width) / 8) + 1 };
      }
      ++count;
    }
  }
  return { count, first };
}

module.exports = { serve, serveSite, faceCharacters, parseScript, readPng, nativePicture, findChromium, difference };
