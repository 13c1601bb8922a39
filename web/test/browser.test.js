// The reader's web page in Debian's Chromium: each key walk leaves the canvas
// exactly as the native reader's script mode pictures the same keys; the exit
// ends with the page's notice; another collection loads through the folder
// picker, checked as the native reader checks it.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { after, before, test } = require('node:test');
const { chromium } = require('playwright-core');
const support = require('./support');

const root = path.resolve(__dirname, '..', '..');
const native = {
  divan: process.env.DIVAN || path.join(root, 'build', 'divan'),
  collection: process.env.DIVAN_COLLECTION || path.join(root, 'build', 'collection'),
  seed: 1,
};
const site = process.env.DIVAN_WEB_SITE || path.join(root, 'build-web');
const walks = path.join(__dirname, 'walks');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'divan-web-test-'));
const patience = 60000;  // for a hung page only; nothing here is timed

let server;
let browser;

before(async () => {
  for (const file of ['index.html', 'divan.js', 'divan.wasm', 'divan.data']) {
    assert.ok(fs.existsSync(path.join(site, file)), `${site}/${file} is missing: run web/build.sh`);
  }
  server = await support.serve(site);
  browser = await chromium.launch({
    executablePath: support.findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function openReader(beforeScripts) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  page.on('pageerror', (error) => { throw error; });
  if (beforeScripts) await page.addInitScript(beforeScripts);
  await page.goto(`${server.url}/index.html?seed=${native.seed}&typesetting=classic`);
  return page;
}

// The reader's picture once it has taken every key and polls again, in the
// blink phase that shows blinking text (the script mode's picture).
async function settledPicture(page) {
  await page.waitForFunction(() => window.DivanPage && DivanPage.settled(), null,
                             { timeout: patience, polling: 20 });
  for (;;) {
    const shot = await page.evaluate(async () => {
      const s = await DivanPage.snapshot();
      return s.settled ? s : null;
    });
    if (shot) return { width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba, 'base64') };
    await page.waitForTimeout(20);
  }
}

async function typeScript(page, script) {
  for (const step of support.parseScript(script)) {
    if (step.press) await page.keyboard.press(step.press);
    else await page.keyboard.type(step.type);
  }
}

function assertSamePicture(got, want, what) {
  assert.equal(got.width, want.width, `${what}: width`);
  assert.equal(got.height, want.height, `${what}: height`);
  const diff = support.difference(got.rgba, want.rgba, want.width);
  assert.equal(diff.count, 0, `${what}: ${diff.count} pixels differ, the first in row ` +
               `${diff.first && diff.first.row}, column ${diff.first && diff.first.column}`);
}

function expectedPicture(walk) {
  return support.nativePicture(native, path.join(walks, walk),
                               path.join(scratch, walk.replace(/\.keys$/, '.png')));
}

for (const walk of fs.readdirSync(walks).filter((f) => f.endsWith('.keys')).sort()) {
  test(`the page shows what the script mode shows after ${walk}`, async () => {
    const want = expectedPicture(walk);
    const page = await openReader();
    await settledPicture(page);  // the title screen first
    await typeScript(page, fs.readFileSync(path.join(walks, walk), 'utf8'));
    assertSamePicture(await settledPicture(page), want, walk);
    await page.close();
  });
}

// Where a browser cannot hand the canvas to a worker, the page paints it
// itself, with the same picture.
test('without OffscreenCanvas the page paints the same picture itself', async () => {
  const walk = 'ghazal-12.keys';
  const page = await openReader(() => { delete window.OffscreenCanvas; });
  assert.equal(await page.evaluate(() => typeof OffscreenCanvas), 'undefined');
  await settledPicture(page);
  await typeFaceReady(page);
  await typeScript(page, fs.readFileSync(path.join(walks, walk), 'utf8'));
  assertSamePicture(await settledPicture(page), expectedPicture(walk), walk);
  const shot = await page.evaluate(() => DivanPage.typeSnapshot());
  assert.ok(shot.spans.length > 0, 'no type set');
  const again = await page.evaluate(() => DivanPage.typeSnapshot(true));
  assert.ok(shot.typed === again.typed, 'painted again, the canvas differs');
  await page.close();
});

async function typeFaceReady(page) {
  await page.waitForFunction(async () => (await DivanPage.typeSnapshot()).faceReady, null,
                             { timeout: patience, polling: 50 });
}

// The screen's Persian runs set in type over the cells: the canvas differs
// from the same picture drawn in cells alone only inside the runs set, and
// the same screen painted again whole is the same as the rows painted as
// they changed (highlights moved, poems turned, lists paged).
test('the page sets the Persian text in type, changing only the runs it sets', async () => {
  for (const keys of ['Enter Enter Enter "12" Enter', 'Enter Down Down Down Enter "ng" Enter Enter',
                      'Enter Down Up Enter Enter Down Up Enter Down Down Enter Down PgDn Up Esc Down']) {
    const page = await openReader();
    await settledPicture(page);
    await typeFaceReady(page);
    await typeScript(page, keys);
    await settledPicture(page);
    const shot = await page.evaluate(() => DivanPage.typeSnapshot());
    const typed = Buffer.from(shot.typed, 'base64');
    const cells = Buffer.from(shot.cells, 'base64');
    assert.ok(shot.spans.length >= 10, `${keys}: ${shot.spans.length} runs set`);
    const inSpan = new Uint8Array(shot.width * shot.height);
    for (const [x, y, w, h] of shot.spans) {
      for (let row = y; row < y + h; ++row) inSpan.fill(1, row * shot.width + x, row * shot.width + x + w);
    }
    let outside = 0;
    let inside = 0;
    for (let i = 0; i < inSpan.length; ++i) {
      const same = typed[4 * i] === cells[4 * i] && typed[4 * i + 1] === cells[4 * i + 1] &&
                   typed[4 * i + 2] === cells[4 * i + 2];
      if (!same) inSpan[i] ? ++inside : ++outside;
    }
    assert.equal(outside, 0, `${keys}: pixels outside the runs set differ from the cells`);
    assert.ok(inside > 0, `${keys}: no type`);
    const again = await page.evaluate(() => DivanPage.typeSnapshot(true));
    assert.ok(again.typed === shot.typed, `${keys}: painted again, the type differs`);
    await page.close();
  }
});

// Blinking text blinks on the page's own clock: the reader sleeps through
// the phases, and each phase, painted by its rows, is what a whole paint of
// it gives.
test('blinking text blinks while the reader sleeps', async () => {
  const page = await openReader();
  await settledPicture(page);
  await typeScript(page, 'Esc');  // the exit question, whose answer blinks
  await settledPicture(page);
  await typeFaceReady(page);
  const before = await page.evaluate(() => DivanPage.activity());
  const started = Date.now();
  const phases = new Map();
  for (let i = 0; i < 200 && phases.size < 2; ++i) {
    const shot = await page.evaluate(() => DivanPage.typeSnapshot());
    const whole = await page.evaluate(() => DivanPage.typeSnapshot(true));
    if (shot.visiblePhase === whole.visiblePhase) {
      assert.ok(shot.typed === whole.typed, `phase ${shot.visiblePhase}: painted whole, it differs`);
      phases.set(shot.visiblePhase, shot.typed);
    }
    await page.waitForTimeout(40);
  }
  assert.equal(phases.size, 2, 'both blink phases shown');
  assert.ok(phases.get(true) !== phases.get(false), 'the phases look the same');
  // It wakes now and then when idle, but not for each phase (4.4 a second).
  const after = await page.evaluate(() => DivanPage.activity());
  assert.equal(after.pictures, before.pictures, 'the reader drew for the blinking');
  assert.ok(after.waits - before.waits <= 1 + (Date.now() - started) / 1000,
            `the reader woke ${after.waits - before.waits} times in ${Date.now() - started} ms`);
  await page.close();
});

// The screen readers' live region names the highlighted item as the bar
// moves, in the page's text and in what the browser gives screen readers.
test('the mirror follows the highlight bar', async () => {
  const page = await openReader();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');
  // The live region's text as the accessibility tree has it, or null.
  const heard = async () => {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const live = nodes.find((n) => (n.properties || []).some((p) => p.name === 'live'));
    if (!live) return null;
    return nodes.filter((n) => (live.childIds || []).includes(n.nodeId))
        .map((n) => (n.name && n.name.value) || '').join('');
  };
  await settledPicture(page);
  const said = () => page.evaluate(() => document.getElementById('mirror-focus').textContent);
  const first = await said();
  assert.equal(await heard(), first, 'screen readers hear the bar');
  await typeScript(page, 'Down');
  await settledPicture(page);
  const second = await said();
  assert.ok(first && second && first !== second, `the bar moved, the mirror says ${second}`);
  assert.equal(await heard(), second, 'screen readers hear the moved bar');
  await typeScript(page, 'Up');
  await settledPicture(page);
  assert.equal(await said(), first);
  await page.close();
});

test('the tones of a refused number sound through Web Audio after the first key', async () => {
  const keys = 'Enter Enter Enter "496" Enter';
  const dump = childProcess.spawnSync(native.divan, ['--data', native.collection, '--script', '-'],
                                      { input: keys, encoding: 'utf8' });
  const want = JSON.parse(dump.stdout).tones;
  assert.ok(want.length > 0);
  const page = await openReader();
  await settledPicture(page);
  await typeScript(page, keys);
  await settledPicture(page);
  const { asked, audio } = await page.evaluate(() => DivanPage.tones());
  assert.notEqual(audio, 'none');
  assert.deepEqual(asked.map(([hertz, seconds, played]) =>
    [hertz, Math.round(seconds * 18.2 * 1000) / 1000, played]),
                   want.map(([hertz, ticks]) => [hertz, ticks, true]));
  await page.close();
});

test('leaving ends with the notice, and the reader starts again from it', async () => {
  const page = await openReader();
  await settledPicture(page);
  await typeScript(page, 'Esc Left Enter');
  await page.waitForSelector('#notice:not([hidden])', { timeout: patience });
  assert.equal(await page.textContent('#notice-title'), 'The reader has ended');
  assert.equal(await page.isHidden('#screen'), true);
  await page.click('#again');
  assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), 'started again');
  await page.close();
});

// A copy of the bundled collection: its four data files, with the font
// files too when `fonts`.
function collectionFolder(name, fonts, change) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder);
  for (const file of fs.readdirSync(native.collection)) {
    if (/\.DAT$/.test(file) || (fonts && /\.FNT$/.test(file))) {
      fs.copyFileSync(path.join(native.collection, file), path.join(folder, file));
    }
  }
  if (change) change(folder);
  return folder;
}

// Chooses the folder in the page's picker; returns once the page has opened
// the collection named `name` (by default the folder's), or shown a notice.
async function pickFolder(page, folder, name = path.basename(folder)) {
  await page.setInputFiles('#folder', folder);
  await page.waitForFunction((name) => document.getElementById('status').textContent ===
                             'Collection: ' + name ||
                             !document.getElementById('notice').hidden, name, { timeout: patience });
}

async function noticeTitles(page) {
  await page.waitForSelector('#notice:not([hidden])', { timeout: patience });
  return [await page.textContent('#notice-title-fa'), await page.textContent('#notice-title')];
}

test('a collection of data files alone opens with the bundled font sets', async () => {
  const folder = collectionFolder('data-only', false);
  const page = await openReader();
  await settledPicture(page);
  await typeScript(page, 'Enter');  // the reader starts anew on the loaded collection
  await pickFolder(page, folder);
  assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), 'loaded collection');
  await page.close();
});

test('a damaged collection gets the native reader\'s message on the page', async () => {
  const folder = collectionFolder('short-index', true, (dir) => {
    const index = path.join(dir, 'GHCODE.DAT');
    fs.truncateSync(index, fs.statSync(index).size - 20);
  });
  // The fault as the native reader reports it, less its hint about --data.
  const message = childProcess.spawnSync(native.divan, ['--data', folder, '--script', '-'],
                                         { input: '', encoding: 'utf8' })
      .stderr.split('\n  the reader looked for its collection in')[0].trim();
  assert.match(message, /^divan: GHCODE\.DAT/);
  const page = await openReader();
  await settledPicture(page);
  await pickFolder(page, folder);
  await page.waitForSelector('#notice:not([hidden])', { timeout: patience });
  assert.equal(await page.textContent('#notice-title'), 'The reader could not start');
  assert.equal((await page.textContent('#notice-message')).trim(), message);
  await page.click('#again');  // the bundled collection again
  assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), 'bundled again');
  assert.equal(await page.textContent('#status'), 'Bundled sample collection');
  await page.close();
});

test('loaded collections are kept by name, with only a collection\'s files', async () => {
  const extra = (dir) => {
    fs.writeFileSync(path.join(dir, 'notes.txt'), Buffer.alloc(1 << 20, 65));
    fs.writeFileSync(path.join(dir, 'VERSE.TXT'), 'the lines as their source wrote them\n');
    fs.mkdirSync(path.join(dir, 'photos'));
    fs.writeFileSync(path.join(dir, 'photos', 'one.jpg'), 'x');
  };
  const first = collectionFolder('first-load', true, extra);
  const second = collectionFolder('second-load', true, extra);
  const page = await openReader();
  await settledPicture(page);
  // The first folder twice: its second load replaces what the first kept.
  for (const folder of [first, second, first]) {
    await pickFolder(page, folder);
    assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), folder);
  }
  const held = await page.evaluate(() => {
    const fs = Module.FS;
    const listing = (dir) => fs.readdir(dir).filter((e) => e[0] !== '.').sort();
    const kept = '/kept/data/divan/collections';
    return { top: listing('/'), kept: listing(kept).map((f) => [f, listing(kept + '/' + f)]) };
  });
  const files = (dir) => fs.readdirSync(dir).filter((f) => /\.(DAT|FNT)$|^VERSE\.TXT$/.test(f)).sort();
  assert.deepEqual(held.kept, [['first-load', files(first)], ['second-load', files(second)]]);
  assert.deepEqual(held.top.filter((f) => f.startsWith('loaded')), [], 'no other copies');
  // Started again, the reader shows the library of what the browser keeps:
  // the status bar names no collection until one is shown.
  const status = async (want) => {
    await page.waitForFunction((want) => document.getElementById('status').textContent === want,
                               want, { timeout: patience }).catch(() => {});
    return page.textContent('#status');
  };
  await page.reload();
  await settledPicture(page);
  assert.equal(await status('Library of collections'), 'Library of collections', 'the library at the start');
  await typeScript(page, 'Esc');
  assert.equal(await status('Bundled sample collection'), 'Bundled sample collection', 'the library left');
  await typeScript(page, 'F2 Home Enter');
  assert.equal(await status('Collection: first-load'), 'Collection: first-load', 'one chosen');
  // Forgetting one from the library: the page asks; kept, it stays; forgotten,
  // its copy goes and the library lists what is left.
  const keptNames = () => page.evaluate(() => Module.FS.readdir('/kept/data/divan/collections')
                                               .filter((e) => e[0] !== '.').sort());
  await typeScript(page, 'F2');
  await status('Library of collections');
  await settledPicture(page);
  await typeScript(page, 'Down');
  await settledPicture(page);
  for (const [answer, left] of [['#keep', ['first-load', 'second-load']], ['#again', ['first-load']]]) {
    await page.click('#forget');
    assert.deepEqual(await noticeTitles(page), ['«second-load» فراموش شود؟', 'Forget second-load?']);
    await page.click(answer);
    await settledPicture(page);
    assert.deepEqual(await keptNames(), left, answer);
  }
  assert.equal(await status('Library of collections'), 'Library of collections', 'the library again');
  // The one open is not forgotten.
  await typeScript(page, 'Home');
  await settledPicture(page);
  await page.click('#forget');
  await settledPicture(page);
  assert.equal(await page.isVisible('#notice'), false, 'no question for the collection open');
  await page.close();
});

test('a folder that is no collection says what it is, and the reader goes on', async () => {
  const cases = [
    { name: 'a-poet', make: (dir) => {
      fs.writeFileSync(path.join(dir, 'poet.json'), '{}');
      fs.mkdirSync(path.join(dir, 'ghazal'));
      fs.writeFileSync(path.join(dir, 'ghazal', '_cat.json'), '{}');
    }, title: 'This is a poet folder of the export' },
    { name: 'no-verse', make: (dir) => fs.writeFileSync(path.join(dir, 'readme.txt'), 'x'),
      title: 'No collection in this folder' },
  ];
  const page = await openReader();
  const before = await settledPicture(page);
  for (const c of cases) {
    const folder = path.join(scratch, c.name);
    fs.mkdirSync(folder);
    c.make(folder);
    await pickFolder(page, folder);
    const [fa, en] = await noticeTitles(page);
    assert.equal(en, c.title, c.name);
    assert.ok(/[\u0600-\u06FF]/.test(fa), `${c.name}: a Persian title, not ${fa}`);
    assert.equal(await page.textContent('#status'), 'Bundled sample collection', c.name);
    await page.click('#again');
    assertSamePicture(await settledPicture(page), before, `${c.name}: the reader again`);
  }
  await page.close();
});

test('a collection in a subfolder of the chosen folder is found and opened', async () => {
  const outer = path.join(scratch, 'outer');
  fs.mkdirSync(outer);
  fs.writeFileSync(path.join(outer, 'readme.txt'), 'x');
  fs.renameSync(collectionFolder('inner', false), path.join(outer, 'inner'));
  const page = await openReader();
  await settledPicture(page);
  await pickFolder(page, outer, 'inner');
  assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), 'inner collection');
  await page.close();
});

test('a site without its packed data, and the page opened as a file, say what to do', async () => {
  const partial = path.join(scratch, 'site-without-data');
  fs.mkdirSync(partial);
  for (const file of fs.readdirSync(site)) {
    if (file !== 'divan.data' && fs.statSync(path.join(site, file)).isFile()) {
      fs.symlinkSync(path.join(site, file), path.join(partial, file));
    }
  }
  const partialServer = await support.serve(partial);
  const cases = [
    { url: `${partialServer.url}/index.html`, title: 'divan.data is missing' },
    { url: 'file://' + path.join(site, 'index.html'), title: 'The page must be served over http' },
  ];
  try {
    for (const c of cases) {
      const page = await browser.newPage();
      await page.goto(c.url);
      const [fa, en] = await noticeTitles(page);
      assert.equal(en, c.title, c.url);
      assert.ok(/[\u0600-\u06FF]/.test(fa), `${c.url}: a Persian title`);
      await page.close();
    }
  } finally {
    await partialServer.close();
  }
});

// --- the page as a phone: touch only, 390 x 844.

function nativeText(form, number) {
  return childProcess.execFileSync(native.divan, ['--data', native.collection, '--print',
                                                  String(form), String(number)], { encoding: 'utf8' });
}

function pictureOfKeys(name, keys) {
  const file = path.join(scratch, name + '.keys');
  fs.writeFileSync(file, keys);
  return support.nativePicture(native, file, path.join(scratch, name + '.png'));
}

// Taps the middle of cell (row, column) of the canvas.
async function tapCell(page, row, column) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (column - 0.5) / 80 * box.width,
                             box.y + (row - 0.5) / 25 * box.height);
}

async function swipe(page, selector, dx) {
  const box = await page.locator(selector).boundingBox();
  const session = await page.context().newCDPSession(page);
  const y = box.y + box.height / 2;
  const x = box.x + box.width / 2 - dx / 2;
  const point = (px) => [{ x: px, y }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x) });
  for (let i = 1; i <= 5; ++i) {
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x + dx * i / 5) });
  }
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
}

async function readingText(page) {
  await page.waitForFunction(() => !document.getElementById('reading').hidden, null, { timeout: patience });
  return page.$$eval('#reading .couplet span', (spans) => spans.map((s) => s.textContent + '\n').join(''));
}

// Every name and value of Chromium's accessibility tree.
async function accessibleTexts(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.flatMap((n) => [n.name && n.name.value, n.value && n.value.value]).filter(Boolean).join('\n');
}

test('on a phone, taps, swipes and the key strip read, search and copy', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: 2 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const page = await context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(`${server.url}/index.html?seed=${native.seed}&typesetting=classic`);
  await settledPicture(page);
  assert.equal(await page.isVisible('#strip'), true, 'the key strip shows on a touch screen');
  // Main menu, ghazal menu, reading menu (its second item), the first-line
  // list's fourth row: each tapped to the bar, then tapped again.
  for (const [row, column] of [[7, 60], [10, 50], [14, 45], [14, 45], [6, 50], [6, 50]]) {
    await tapCell(page, row, column);
    await settledPicture(page);
  }
  assert.equal(await readingText(page), nativeText(1, 4), 'ghazal 4 in the reading view');
  assert.match(await page.title(), /^غزل ۴ — /);
  assert.ok((await accessibleTexts(page)).includes(nativeText(1, 4).split('\n')[0]),
            'the accessibility tree holds the poem');
  // Copy, by the strip's button.
  await page.click('#copy');
  await page.waitForFunction((want) => navigator.clipboard.readText().then((t) => t === want),
                             nativeText(1, 4), { timeout: patience, polling: 100 });
  // A swipe to the right: the next ghazal.
  await swipe(page, '#reading', 150);
  await page.waitForFunction((want) => document.title.startsWith(want), 'غزل ۵', { timeout: patience });
  assert.equal(await readingText(page), nativeText(1, 5), 'ghazal 5 after the swipe');
  // Esc by the strip: the list again, on the canvas; twice more: the ghazal
  // menu; its fourth item, the word search, typed on the soft keyboard.
  await page.click('#strip [data-key="Escape"]');
  await page.waitForSelector('#reading', { state: 'hidden', timeout: patience });
  // The tap that opens the entry opens the soft keyboard (its input holds
  // the focus); it closes with the entry.
  for (const key of ['Escape', 'Escape', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
    await page.click(`#strip [data-key="${key}"]`);
  }
  await settledPicture(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'the soft keyboard input');
  await page.keyboard.insertText('عشق ');
  await page.click('#strip [data-key="Enter"]');
  await page.click('#strip [data-key="Enter"]');
  await settledPicture(page);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'keys', 'the keyboard closed');
  assertSamePicture(await settledPicture(page),
                    pictureOfKeys('phone-search', 'Enter Down Down Down Enter "عشق " Enter Enter'),
                    'the search typed on the soft keyboard');
  // Offline, the page loads again from its service worker, and the poem
  // read last reopens.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.title.startsWith('غزل ۵'), null, { timeout: patience });
  assert.equal(await readingText(page), nativeText(1, 5), 'ghazal 5 again, offline');
  await context.close();
});

test('a poem\'s address opens it in a new page, and Back goes where Esc goes', async () => {
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  page.on('pageerror', (error) => { throw error; });
  await page.goto(`${server.url}/index.html?seed=${native.seed}&typesetting=classic#/sample/1/12`);
  await page.waitForFunction(() => document.title.startsWith('غزل ۱۲'), null, { timeout: patience });
  assertSamePicture(await settledPicture(page), expectedPicture('ghazal-12.keys'), 'the link');
  assert.match(page.url(), /#\/sample\/1\/12$/);
  assert.equal(await page.isHidden('#reading'), true, 'the canvas in landscape');
  await page.goBack();
  assertSamePicture(await settledPicture(page),
                    pictureOfKeys('link-back', 'Enter Enter Enter "12" Enter Esc'), 'Back');
  assert.match(page.url(), /#\/$/);
  // Ctrl+C on a poem: the clipboard holds the poem as --print writes it.
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.keyboard.type('7');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.title.startsWith('غزل ۷'), null, { timeout: patience });
  await page.keyboard.press('Control+C');
  await page.waitForFunction((want) => navigator.clipboard.readText().then((t) => t === want),
                             nativeText(1, 7), { timeout: patience, polling: 100 });
  await page.close();
});

// Every typeface of the site draws the signs a poem's text holds, the
// hyphen among them (Debian's Noto Naskh Arabic has it only as U+2010).
test('the site\'s typefaces draw the hyphen, the Persian letters, digits and signs', () => {
  const wanted = '-«»،؛؟ءآابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیئ۰۱۲۳۴۵۶۷۸۹\u200c';
  const faces = fs.readdirSync(site).filter((f) => /^(type-\d|naskh)\.ttf$/.test(f));
  for (const face of faces) {
    const drawn = support.faceCharacters(fs.readFileSync(path.join(site, face)));
    const missing = [...wanted].filter((c) => !drawn.has(c.codePointAt(0)));
    assert.deepEqual(missing, [], face);
  }
});

test('the deployable site holds only the site\'s files, hashed and precompressed, and runs', async () => {
  const dist = path.join(scratch, 'dist');
  fs.mkdirSync(dist);
  fs.writeFileSync(path.join(dist, 'keep-me.txt'), 'not the site\'s');
  childProcess.execFileSync('node', [path.join(root, 'web', 'dist.js'), site, dist]);
  childProcess.execFileSync('node', [path.join(root, 'web', 'dist.js'), site, dist]);  // again: replaced
  const files = fs.readdirSync(dist).sort();
  const plain = files.filter((f) => !/\.(gz|br)$/.test(f));
  for (const f of plain) {
    if (f === 'keep-me.txt') continue;
    assert.ok(files.includes(f + '.gz') && files.includes(f + '.br'), `${f}: its .gz and .br`);
    assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(dist, f + '.gz'))),
                     fs.readFileSync(path.join(dist, f)), `${f}.gz`);
    assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(dist, f + '.br'))),
                     fs.readFileSync(path.join(dist, f)), `${f}.br`);
  }
  const names = plain.map((f) => f.replace(/\.[0-9a-f]{10}\./, '.HASH.')).sort();
  // The typefaces come with the build when Debian's fonts are there.
  assert.deepEqual(names.filter((f) => !/^(naskh|type-\d)\.HASH\.ttf$/.test(f)),
                   ['divan.HASH.data', 'divan.HASH.js', 'divan.HASH.wasm', 'favicon.HASH.svg',
                    'index.html', 'keep-me.txt', 'manifest.webmanifest', 'page.HASH.css',
                    'page.HASH.js', 'service-worker.js']);
  // Served as the README serves it: each file as its brotli copy.
  const distServer = await support.serveSite(dist);
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
    page.on('pageerror', (error) => { throw error; });
    const codings = {};
    page.on('response', async (response) => {
      codings[new URL(response.url()).pathname] = (await response.allHeaders())['content-encoding'];
    });
    await page.goto(`${distServer.url}/?seed=${native.seed}&typesetting=classic`);
    assertSamePicture(await settledPicture(page), expectedPicture('title.keys'), 'the deployed site');
    for (const part of ['js', 'wasm', 'data']) {
      const name = Object.keys(codings).find((n) => new RegExp(`^/divan\\.[0-9a-f]{10}\\.${part}$`).test(n));
      assert.equal(name && codings[name], 'br', `divan.${part} goes out as its brotli copy`);
    }
    await page.close();
  } finally {
    await distServer.close();
  }
});
