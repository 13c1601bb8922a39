// The page around the reader: the canvas that shows its screen, the keys and
// typed text it takes, the tones, the notices when it ends or cannot start,
// and the loading of another collection. The reader (divan.js) calls the
// functions of DivanPage; the page hands it events through a queue:
//   "K" key TAB code   a key press the console takes (arrows, Enter, F5, ...)
//   "T" text           typed text (UTF-8 on the C++ side)
//   "C" folder         another collection, loaded into this folder
//   "S"                start again
'use strict';

// The painter of the reader's screen: the 640 x 400 picture of the reader's
// cells (8 x 16 glyphs, the EGA palette) scaled to the visible canvas's
// device pixels by nearest sampling, with the Persian runs the reader lists
// set in type over it, blinking on its own clock. Only the rows whose cells,
// runs or blink phase changed are painted again, each row band exactly as a
// whole paint would leave it. DivanPage runs it in a worker that owns the
// canvas where the browser can (the drawing, the blinking and the canvas's
// frames then never hold up the page), else on the page itself. It uses
// nothing outside itself; its messages:
//   {faces: [url, ...], origin}  the type faces' files, face 1 first, and
//                                the page's time origin, the blink's zero
//   {size: [width, height]}      the canvas's device pixels
//   {cells, rows, glyphs, palette, cursor, halfPeriod, runs}
//                                the page's 25 x 80 cells (code, foreground,
//                                background bytes each) of which the rows
//                                with bit r set in `rows` changed, the 256
//                                glyphs of 16 scan lines and the 16 palette
//                                registers (when they changed), the cursor
//                                [row, column, visible], the blink's half
//                                period in seconds, the JSON texts of the
//                                rows whose runs changed since the last (if
//                                any)
//   {snapshot: id, again}        `reply`s the canvas and its spans
//   {picture: id}                `reply`s the picture of cells, blinking
//                                text shown
function divanPainter(canvas, reply) {
  'use strict';
  const context = canvas.getContext('2d', { alpha: false });
  const makeCanvas = (width, height) => {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    return c;
  };
  // The picture in either blink phase: [shown, hidden]; the cursor shows
  // in the first.
  const phases = [0, 1].map(() => {
    const cells = makeCanvas(640, 400);
    const cellsContext = cells.getContext('2d', { alpha: false });
    const image = cellsContext.createImageData(640, 400);
    return { cells, cellsContext, image, pixels: new Uint32Array(image.data.buffer) };
  });
  // What the reader shows: its cells, glyphs, palette (as pixels) and cursor.
  const screen = { cells: new Uint8Array(25 * 80 * 3), glyphs: new Uint8Array(256 * 16),
                   colours: new Uint32Array(16), styles: Array(16).fill('#000000'),
                   cursor: [1, 1, false] };
  const fontSet = typeof document !== 'undefined' ? document.fonts : self.fonts;
  let faceUrls = [];
  let typeRuns = null;     // the reader's runs, parsed
  let rowRuns = [];        // per row, its runs
  let visiblePhase = true;  // what the canvas shows
  let blinkingRows = 0;
  let halfPeriod;           // milliseconds, as each picture tells
  let origin = performance.timeOrigin;
  let blinkTimer = null;
  let spans = [];          // per row, where type was set: [x, y, width, height] each
  let paintMilliseconds = 0;

  // --- Persian type over the cells: each run the reader lists (one row,
  // one background) shaped by the browser in the chosen typeface, at the
  // cell font's alef height on its baseline, right-aligned, a widened line
  // justified by its word spaces; each part in its cells' colour. A run
  // whose type is wider than its cells keeps them.
  const faceState = {};  // face number: 'loading', 'ready' or 'failed'
  function faceFamily(face) { return 'Divan Type ' + face; }
  function faceReady(face) {
    if (face < 1 || face > faceUrls.length) return false;
    if (!faceState[face] && typeof FontFace !== 'undefined' && fontSet) {
      faceState[face] = 'loading';
      new FontFace(faceFamily(face), 'url(' + faceUrls[face - 1] + ')')
        .load().then((f) => { fontSet.add(f); faceState[face] = 'ready'; paintRows(allRows()); },
                     () => { faceState[face] = 'failed'; });
    }
    return faceState[face] === 'ready';
  }
  const metricsOf = {};  // per face, per 1px of font size
  function faceMetrics(family) {
    if (metricsOf[family]) return metricsOf[family];
    context.font = '100px "' + family + '"';
    const m = (t) => context.measureText(t);
    const tall = Math.max(m('\u0622').actualBoundingBoxAscent, m('\u06AF').actualBoundingBoxAscent);
    const deep = Math.max(m('\u06CC').actualBoundingBoxDescent, m('\u0639').actualBoundingBoxDescent,
                          m('\u062C').actualBoundingBoxDescent, m('\u0646').actualBoundingBoxDescent);
    metricsOf[family] = { alef: m('\u0627').actualBoundingBoxAscent / 100, above: tall / 100,
                          below: deep / 100 };
    return metricsOf[family];
  }
  // Justifying as the window does: a word space grows by up to this share of
  // the em, then one join a word takes up to three tatweels (after a letter
  // that joins on, in a word of three letters or more, not inside lam-alef),
  // the last words first; the word spaces take the rest.
  const kSpaceStretch = 0.6;
  const isLetter = (c) => /[\u0620-\u064A\u067E\u0686\u0698\u06A9\u06AF\u06CC]/.test(c);
  const joinsOn = (c) => isLetter(c) && !/[\u0621-\u0625\u0627\u0629\u062F-\u0632\u0648\u0698]/.test(c);
  function elongated(parts, need, tatweel) {
    const chars = [];  // [character, part]
    parts.forEach((p, i) => { for (const c of p.text) chars.push([c, i]); });
    let end = chars.length;
    while (tatweel > 0 && need >= tatweel && end > 0) {
      let start = end;
      while (start > 0 && chars[start - 1][0] !== ' ') --start;
      let letters = 0;
      for (let i = start; i < end; ++i) letters += isLetter(chars[i][0]);
      let join = -1;
      for (let i = end - 2; letters >= 3 && i >= start && join < 0; --i) {
        const [c, next] = [chars[i][0], chars[i + 1][0]];
        if (joinsOn(c) && isLetter(next) && !(c === '\u0644' && /[\u0622\u0623\u0625\u0627]/.test(next))) join = i;
      }
      if (join >= 0) {
        const count = Math.min(3, Math.floor(need / tatweel));
        chars.splice(join + 1, 0, ...Array(count).fill(['\u0640', chars[join][1]]));
        need -= count * tatweel;
      }
      end = start - 1;
    }
    const out = [];
    for (const [c, i] of chars) {
      if (out.length && out[out.length - 1].index === i) out[out.length - 1].text += c;
      else out.push({ fg: parts[i].fg, blink: parts[i].blink, text: c, index: i });
    }
    return out;
  }

  // The device pixels a row's paint may touch: its cells' and its type's.
  const sx = () => canvas.width / 640, sy = () => canvas.height / 400;
  const rowTop = (row) => Math.floor(row * 16 * sy());
  const rowBottom = (row) => Math.min(canvas.height, Math.ceil((row + 1) * 16 * sy()));
  const allRows = () => Array.from({ length: 25 }, (_, row) => row);
  // The font and baseline of the runs' type, or null when the cells stand.
  function typeSetting() {
    if (!typeRuns || !faceReady(typeRuns.face)) return null;
    const family = faceFamily(typeRuns.face);
    const rowPixels = 16 * sy();
    const metrics = faceMetrics(family);
    const [alefTop, alefBottom] = typeRuns.alef[0] < 0 ? [3, 12] : typeRuns.alef;
    const size = Math.min((alefBottom - alefTop + 1) * sy() / metrics.alef,
                          rowPixels / (metrics.above + metrics.below));
    const baseline = Math.min(Math.max((alefBottom + 1) * sy(), metrics.above * size),
                              rowPixels - metrics.below * size);
    return { font: size + 'px "' + family + '"', size, baseline };
  }
  // Sets `run` in type; where it was set, or null.
  function setRun(run, setting) {
    const x0 = Math.floor(run.first * 8 * sx()), x1 = Math.ceil((run.last + 1) * 8 * sx());
    const y0 = rowTop(run.row), y1 = Math.ceil((run.row + 1) * 16 * sy());
    let parts = run.parts;
    let text = parts.map((p) => p.text).join('');
    context.wordSpacing = '0px';
    let natural = context.measureText(text).width;
    if (natural > x1 - x0) return null;
    const spaces = (text.match(/ /g) || []).length;
    const stretch = spaces * kSpaceStretch * setting.size;
    if (run.justified && x1 - x0 - natural > stretch) {
      parts = elongated(parts, x1 - x0 - natural - stretch, context.measureText('\u0640').width);
      text = parts.map((p) => p.text).join('');
      natural = context.measureText(text).width;
      if (natural > x1 - x0) return null;
    }
    if (run.justified && spaces > 0) context.wordSpacing = (x1 - x0 - natural) / spaces + 'px';
    // A frame's title stands centred in its cells.
    const right = run.centred && !run.justified ? x1 - (x1 - x0 - natural) / 2 : x1;
    const top = Math.round(run.row * 16 * sy());
    context.fillStyle = run.bg;
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
    let done = 0;
    for (const part of parts) {
      const from = done;
      done += part.text.length;
      if (part.blink && !visiblePhase) continue;
      // The part's letters lie between the widths of the text before it
      // and the text up to its end, counted from the right.
      const left = parts.length === 1 ? x0 : right - context.measureText(text.slice(0, done)).width;
      const partRight = parts.length === 1 ? x1 : right - context.measureText(text.slice(0, from)).width;
      context.save();
      context.beginPath();
      context.rect(Math.max(x0, Math.floor(left)), y0,
                   Math.min(x1, Math.ceil(partRight)) - Math.max(x0, Math.floor(left)), y1 - y0);
      context.clip();
      context.fillStyle = part.fg;
      context.fillText(text, right, top + setting.baseline);
      context.restore();
    }
    context.wordSpacing = '0px';
    return [x0, y0, x1 - x0, y1 - y0];
  }
  // Paints the bands of `rows` (row numbers, ascending) again: the cells,
  // then every run that reaches into the band, in the reader's order,
  // clipped to the band, as a whole paint would.
  function paintRows(rows) {
    if (!rows.length) return;
    const start = performance.now();
    const setting = typeSetting();
    if (setting) {
      context.font = setting.font;
      context.direction = 'rtl';
      context.textAlign = 'right';
      context.textBaseline = 'alphabetic';
    }
    context.imageSmoothingEnabled = false;
    for (let i = 0; i < rows.length;) {
      let j = i;
      while (j + 1 < rows.length && rows[j + 1] === rows[j] + 1) ++j;
      const y0 = rowTop(rows[i]), y1 = rowBottom(rows[j]);
      context.save();
      context.beginPath();
      context.rect(0, y0, canvas.width, y1 - y0);
      context.clip();
      context.drawImage(phases[visiblePhase ? 0 : 1].cells, 0, 0, canvas.width, canvas.height);
      for (let row = rows[i]; row <= rows[j]; ++row) spans[row] = [];
      for (const run of setting ? typeRuns.runs : []) {
        if (rowTop(run.row) >= y1 || Math.ceil((run.row + 1) * 16 * sy()) <= y0) continue;
        const span = setRun(run, setting);
        if (span && run.row >= rows[i] && run.row <= rows[j]) spans[run.row].push(span);
      }
      context.restore();
      i = j + 1;
    }
    paintMilliseconds = performance.now() - start;
  }

  // A 6-bit EGA colour (bits 5..0: red, green, blue at one third, then at
  // two thirds intensity) as the image's pixel and as a style "#rrggbb".
  const pixel = new Uint8Array(4);
  const pixelValue = new Uint32Array(pixel.buffer);
  function egaColour(value) {
    const channel = (primary, secondary) => ((value >> primary) & 1) * 0xAA +
                                            ((value >> secondary) & 1) * 0x55;
    pixel.set([channel(2, 5), channel(1, 4), channel(0, 3), 255]);
    return { pixel: pixelValue[0],
             style: '#' + Array.from(pixel.subarray(0, 3), (b) => b.toString(16).padStart(2, '0')).join('') };
  }
  // Each run's colours from the cells under it: its background, and its
  // text cut into parts of one foreground, in logical order.
  function colourRuns() {
    const { cells, styles } = screen;
    for (const run of typeRuns ? typeRuns.runs : []) {
      const at = (column) => (run.row * 80 + run.first + column) * 3;
      run.bg = styles[cells[at(0) + 2] & 7];
      run.parts = [];
      let fg = -1;
      Array.from(run.text).forEach((c, i) => {
        const f = cells[at(run.cells[i]) + 1];
        if (f !== fg) run.parts.push({ fg: styles[f & 15], blink: (f & 16) !== 0, text: '' });
        fg = f;
        run.parts[run.parts.length - 1].text += c;
      });
    }
  }
  // Draws the cells of `row` into both phases' images: ink where the glyph
  // has it (none for blinking text in the hidden phase), background else;
  // the cursor's two scan lines in the shown phase.
  function drawRow(row) {
    const { cells, glyphs, colours, cursor } = screen;
    phases.forEach((phase, hidden) => {
      const out = phase.pixels;
      for (let column = 0; column < 80; ++column) {
        const at = (row * 80 + column) * 3;
        const code = cells[at], fg = cells[at + 1], bg = colours[cells[at + 2] & 7];
        const ink = hidden && (fg & 16) ? bg : colours[fg & 15];
        let p = row * 16 * 640 + column * 8;
        for (let line = 0; line < 16; ++line, p += 640) {
          const bits = glyphs[code * 16 + line];
          for (let x = 0; x < 8; ++x) out[p + x] = bits & (0x80 >> x) ? ink : bg;
        }
      }
      const [cursorRow, cursorColumn, visible] = cursor;
      if (!hidden && visible && cursorRow === row + 1) {
        const fg = colours[cells[(row * 80 + cursorColumn - 1) * 3 + 1] & 15];
        const p = (row * 16 + 14) * 640 + (cursorColumn - 1) * 8;
        out.fill(fg, p, p + 8);
        out.fill(fg, p + 640, p + 648);
      }
    });
  }
  // The rows that blink: a blinking cell's, the cursor's.
  function cellsBlinking() {
    const { cells, cursor } = screen;
    let rows = cursor[2] ? 1 << (cursor[0] - 1) : 0;
    for (let i = 0; i < cells.length; i += 3) if (cells[i + 1] & 16) rows |= 1 << Math.floor(i / 240);
    return rows;
  }

  function pixelsOf(ctx, c) {
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }

  // --- blinking: the phases counted from the page's time origin, as the
  // reader counts them; awake only while something blinks.
  const pageTime = () => performance.timeOrigin + performance.now() - origin;
  const phaseShown = () => Math.floor(pageTime() / halfPeriod) % 2 === 0;
  // The rows whose look depends on the phase: their cells or their type.
  function rowsThatBlink() {
    const rows = new Set();
    for (let row = 0; row < 25; ++row) if (blinkingRows & (1 << row)) rows.add(row);
    for (const run of typeRuns ? typeRuns.runs : []) {
      if (run.parts.some((p) => p.blink)) rows.add(run.row);
    }
    return rows;
  }
  // Paints `dirty` (a set of rows) in the phase of now, and the blinking
  // rows too when the phase flipped; wakes again at the next flip.
  function paintNow(dirty) {
    const blinking = rowsThatBlink();
    const shown = phaseShown();
    if (shown !== visiblePhase) {
      visiblePhase = shown;
      for (const row of blinking) dirty.add(row);
    }
    paintRows(Array.from(dirty).sort((a, b) => a - b));
    clearTimeout(blinkTimer);
    blinkTimer = null;
    if (blinking.size) {
      const flip = (Math.floor(pageTime() / halfPeriod) + 1) * halfPeriod;
      blinkTimer = setTimeout(() => paintNow(new Set()), Math.ceil(flip - pageTime()) + 1);
    }
  }

  return function receive(m) {
    if (m.faces) {
      faceUrls = m.faces;
      origin = m.origin;
    }
    if (m.size) {
      if (canvas.width !== m.size[0] || canvas.height !== m.size[1]) {
        canvas.width = m.size[0];
        canvas.height = m.size[1];
        paintRows(allRows());
      }
    }
    if (m.cells) {
      const dirty = new Set();
      screen.cells = m.cells;
      screen.cursor = m.cursor;
      if (m.glyphs) screen.glyphs = m.glyphs;
      if (m.palette) {
        m.palette.forEach((value, i) => {
          const colour = egaColour(value);
          screen.colours[i] = colour.pixel;
          screen.styles[i] = colour.style;
        });
      }
      if (m.rows) {
        let first = 25, last = -1;
        for (let row = 0; row < 25; ++row) {
          if (!(m.rows & (1 << row))) continue;
          drawRow(row);
          dirty.add(row);
          first = Math.min(first, row);
          last = row;
        }
        for (const phase of phases) {
          phase.cellsContext.putImageData(phase.image, 0, 0, 0, first * 16, 640, (last - first + 1) * 16);
        }
        blinkingRows = cellsBlinking();
      }
      halfPeriod = m.halfPeriod * 1000;
      for (const text of m.runs || []) {
        const change = JSON.parse(text);
        const same = typeRuns && typeRuns.face === change.face &&
                     String(typeRuns.alef) === String(change.alef);
        if (!same) allRows().forEach((row) => dirty.add(row));
        for (const [row, runs] of change.rows) {
          rowRuns[row] = runs;
          dirty.add(row);
        }
        typeRuns = { face: change.face, alef: change.alef, runs: rowRuns.flat() };
      }
      colourRuns();
      paintNow(dirty);
    }
    if (m.snapshot !== undefined) {
      if (m.again) paintRows(allRows());
      const plain = makeCanvas(canvas.width, canvas.height);
      const plainContext = plain.getContext('2d', { alpha: false });
      plainContext.imageSmoothingEnabled = false;
      plainContext.drawImage(phases[visiblePhase ? 0 : 1].cells, 0, 0, plain.width, plain.height);
      reply({ snapshot: m.snapshot, width: canvas.width, height: canvas.height, visiblePhase,
              typed: pixelsOf(context, canvas), cells: pixelsOf(plainContext, plain),
              spans: [].concat(...spans.filter(Boolean)),
              faceReady: typeRuns ? faceReady(typeRuns.face) : false, paintMilliseconds });
    }
    if (m.picture !== undefined) {
      reply({ picture: m.picture, width: 640, height: 400,
              rgba: pixelsOf(phases[0].cellsContext, phases[0].cells) });
    }
  };
}

var DivanPage = (function () {
  const canvas = document.getElementById('screen');
  const keyInput = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const noticeTitle = document.getElementById('notice-title');
  const noticeMessage = document.getElementById('notice-message');
  const noticeHint = document.getElementById('notice-hint');
  const noticeTitleFa = document.getElementById('notice-title-fa');
  const noticeFa = document.getElementById('notice-fa');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const loadingText = document.getElementById('loading-text');
  const welcome = document.getElementById('welcome');
  const reading = document.getElementById('reading');
  const mirrorFocus = document.getElementById('mirror-focus');
  const mirrorScreen = document.getElementById('mirror-screen');
  const again = document.getElementById('again');
  const keepButton = document.getElementById('keep');
  const forgetButton = document.getElementById('forget');
  const folderInput = document.getElementById('folder');
  const status = document.getElementById('status');
  const bar = document.getElementById('bar');

  const events = [];
  let wake = null;          // ends the reader's current wait
  let keyNames = new Set(); // the keydown keys the console takes
  let idle = false;         // the reader polls and found no key
  let runsToPaint;        // the runs' changes the painter has yet to get
  let canvasSize = [0, 0];  // as the painter was told
  let framesShown = 0;
  let readerWaits = 0;
  let noticeShown = false;

  function post(event) {
    events.push(event);
    if (wake) wake();
  }

  // --- the painter (divanPainter above): in a worker that owns the canvas
  // where the browser lets one, else here. The type faces' files are named
  // once the site's table of names is there.
  const faceFiles = ['type-1.ttf', 'type-2.ttf', 'type-3.ttf'];
  let facesTold = false;
  const snapshotsAsked = new Map();  // id: the resolve of its promise
  let snapshots = 0;
  function fromPainter(m) {
    const id = m.snapshot !== undefined ? m.snapshot : m.picture;
    if (id === undefined) return;
    snapshotsAsked.get(id)(m);
    snapshotsAsked.delete(id);
  }
  // The painter's answer to a request of `kind` ('snapshot' or 'picture'),
  // with whether the reader had settled when it was asked.
  function askPainter(kind, request) {
    const settled = DivanPage.settled();
    const id = ++snapshots;
    return new Promise((resolve) => {
      snapshotsAsked.set(id, (answer) => resolve(Object.assign({ settled }, answer)));
      toPainter(Object.assign({ [kind]: id }, request));
    });
  }
  function startPainter() {
    if (window.Worker && window.OffscreenCanvas && canvas.transferControlToOffscreen) {
      try {
        const source = "'use strict';\n" + divanPainter + '\nlet receive = null;\n' +
            'onmessage = (e) => { if (receive) receive(e.data); ' +
            'else receive = divanPainter(e.data.canvas, (m) => postMessage(m)); };\n';
        const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
        worker.onmessage = (e) => fromPainter(e.data);
        worker.onerror = (e) => { throw new Error('The painter stopped: ' + e.message); };
        const offscreen = canvas.transferControlToOffscreen();
        worker.postMessage({ canvas: offscreen }, [offscreen]);
        return (m, transfer) => worker.postMessage(m, transfer || []);
      } catch (error) {
        console.warn(error);
      }
    }
    const receive = divanPainter(canvas, (m) => setTimeout(() => fromPainter(m), 0));
    return (m) => receive(m);
  }
  const toPainter = startPainter();

  // --- the picture: 640 x 400, shown at 4:3 (each pixel 1.2 times as tall
  // as wide) by nearest sampling, as large as the window allows; a whole
  // number of device pixels per console pixel across, as the window front end
  // has it, when that fills at least four fifths of the room.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth * ratio;
    const strip = document.getElementById('strip');
    const below = bar.offsetHeight + (strip.hidden ? 0 : strip.offsetHeight);
    document.getElementById('stage').style.bottom = below + 'px';
    const height = (window.innerHeight - below) * ratio;
    const fit = Math.min(width / 640, height / 480);
    const whole = Math.floor(fit);
    const scale = whole >= 1 && whole >= 0.8 * fit ? whole : fit;
    canvas.style.width = Math.floor(640 * scale) / ratio + 'px';
    canvas.style.height = Math.floor(480 * scale) / ratio + 'px';
    const w = Math.max(640, Math.floor(640 * scale)), h = Math.max(480, Math.floor(480 * scale));
    if (canvasSize[0] !== w || canvasSize[1] !== h) {
      canvasSize = [w, h];
      toPainter({ size: canvasSize });
    }
  }
  window.addEventListener('resize', layout);

  // --- the speaker: square waves one after the other; the browser lets a
  // page sound only after the reader's first key or click.
  let audio = null;
  let gain = null;
  let toneQueueEnds = 0;
  let quietTimer = null;
  function allowSound() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
    gain = audio.createGain();
    gain.gain.value = 0.1;
    gain.connect(audio.destination);
  }
  const tonesAsked = [];  // every tone the reader sounded: [hertz, seconds, played]
  function tone(hertz, seconds) {
    tonesAsked.push([hertz, seconds, audio !== null]);
    if (!audio || !(seconds > 0)) return;
    if (audio.state === 'suspended') audio.resume();
    const start = Math.max(toneQueueEnds, audio.currentTime);
    toneQueueEnds = start + seconds;
    // 25000 Hz is the reader's pause; nothing above half the rate can play.
    if (hertz > 0 && hertz < 20000 && 2 * hertz < audio.sampleRate) {
      const wave = audio.createOscillator();
      wave.type = 'square';
      wave.frequency.value = hertz;
      wave.connect(gain);
      wave.start(start);
      wave.stop(start + seconds);
    }
    // An idle page keeps no audio running.
    clearTimeout(quietTimer);
    quietTimer = setTimeout(() => audio.suspend(),
                            (toneQueueEnds - audio.currentTime + 1) * 1000);
  }

  // --- keys
  // On a touch screen the input takes the focus only to type (the soft
  // keyboard shows with it).
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  function focusKeys() {
    if (!noticeShown && !touch) keyInput.focus({ preventScroll: true });
  }
  // The reader holds the focus unless a button or the page's text has it.
  function readerHasFocus() {
    const a = document.activeElement;
    return !a || a === keyInput || a === document.body || a === canvas;
  }
  document.addEventListener('keydown', (e) => {
    allowSound();
    if (noticeShown || e.isComposing || e.keyCode === 229 || !readerHasFocus()) return;
    // Ctrl+C copies the poem shown unless the page's own text is selected.
    if (e.ctrlKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === 'c' &&
        String(window.getSelection()).length === 0) {
      e.preventDefault();
      post('KCopy\tCopy');
      return;
    }
    if (e.ctrlKey || e.altKey || e.metaKey) return;  // the browser's own shortcuts
    if (keyNames.has(e.key) || e.code.startsWith('Numpad')) {
      e.preventDefault();
      post('K' + e.key + '\t' + e.code);
    }
  }, true);
  function takeTyped() {
    const text = keyInput.value;
    keyInput.value = '';
    if (text && !noticeShown) post('T' + text);
  }
  keyInput.addEventListener('input', (e) => { if (!e.isComposing) takeTyped(); });
  keyInput.addEventListener('compositionend', takeTyped);
  keyInput.addEventListener('blur', () => setTimeout(() => {
    if (document.activeElement === document.body && !touch) focusKeys();
  }, 0));

  // --- notices, in Persian and English, in place of the screen: the reader
  // has ended or could not start (it waits for the page's "start again"), a
  // folder holds no collection (the reader goes on), or the page itself
  // cannot run (only a reload helps).
  let noticeKind = null;
  function hideNotice() {
    noticeShown = false;
    noticeKind = null;
    forgetting = null;
    keepButton.hidden = true;
    notice.hidden = true;
    canvas.hidden = false;
    focusKeys();
  }
  function fillNotice(fault, button) {
    noticeTitleFa.textContent = fault.fa[0];
    noticeFa.textContent = fault.fa[1];
    noticeTitle.textContent = fault.en[0];
    noticeMessage.textContent = fault.en[1];
    noticeHint.textContent = fault.en[2] || '';
    again.textContent = button;
    noticeShown = true;
    idle = true;
    canvas.hidden = true;
    loading.hidden = true;
    notice.hidden = false;
    again.focus();
  }
  function showNotice(failure) {
    noticeKind = failure ? 'failed' : 'ended';
    if (failure && opening) setStatus('Could not open ' + opening);
    opening = null;
    fillNotice(failure ? faults.readerFailed(failure) : faults.ended(),
               failure ? 'Start with the bundled collection' : 'Start again');
  }
  // A fault of the page's own: `fault` is one of faults' below.
  function showFault(fault) {
    const running = framesShown > 0 && noticeKind === null;
    fillNotice(fault, fault.fatal ? 'Load the page again' : running ? 'Back to the reader' : 'Start with the bundled collection');
    noticeKind = fault.fatal ? 'fatal' : running ? 'folder' : noticeKind || 'failed';
  }
  again.addEventListener('click', () => {
    if (noticeKind === 'fatal') {
      location.reload();
      return;
    }
    if (noticeKind === 'forget') {
      forgetNow();
      return;
    }
    const restart = noticeKind !== 'folder';
    // After a failure the reader starts again on the bundled collection.
    if (noticeKind === 'failed') setStatus('Bundled sample collection');
    hideNotice();
    if (restart) post('S');
  });

  // The page's own faults: [title, message] in Persian and English (and an
  // English hint).
  const siteServer = 'python3 web/serve.py SITE';
  const faults = {
    overFile: () => ({
      fatal: true,
      fa: ['این صفحه باید از راه وب باز شود',
           'صفحه بخش‌های خود را از نشانی‌اش می‌گیرد و از روی دیسک (file://) نمی‌تواند. ' +
           'پوشهٔ سایت را با یک سرور ساده بدهید و نشانی آن را باز کنید، مثلاً:\n' + siteServer],
      en: ['The page must be served over http',
           'Opened as a file (file://), the page cannot fetch its parts. Serve its folder with ' +
           'any static file server and open its address, for example:\n' + siteServer +
           '\nthen http://127.0.0.1:8000/'],
    }),
    missingFile: (file, why) => ({
      fatal: true,
      fa: ['پروندهٔ ' + file + ' نرسید',
           'سرور این پرونده را نداد (' + why + '). همهٔ پرونده‌های سایت باید کنار index.html باشند.'],
      en: [file + ' is missing',
           'The server did not send ' + file + ' (' + why + '). Every file of the site belongs ' +
           'beside index.html: copy the whole folder that web/build.sh --dist DIR writes.'],
    }),
    stopped: (what) => ({
      fatal: true,
      fa: ['خواننده از کار ایستاد', String(what)],
      en: ['The reader stopped', String(what)],
    }),
    poetFolder: (name) => ({
      fa: ['این پوشهٔ یک شاعر از خروجی اشعار است',
           '«' + name + '» پرونده‌های JSON خروجی را دارد، نه یک مجموعه. نخست آن را با ' +
           'divan-import به مجموعه بدل کنید و سپس پوشهٔ ساخته‌شده را باز کنید.'],
      en: ['This is a poet folder of the export',
           name + ' holds the export\'s JSON files, not a collection: import it with divan-import ' +
           'first (divan-import ' + name + ' COLLECTION), then open the folder COLLECTION.'],
    }),
    empty: (name) => ({
      fa: ['این پوشه خالی است', '«' + name + '» پرونده‌ای ندارد. پوشه‌ای را برگزینید که ' +
           'VERSE.DAT و GHCODE.DAT و AROOZ.DAT و MTD.DAT را دارد.'],
      en: ['The folder is empty', name + ' holds no files. Choose the folder that holds ' +
           'VERSE.DAT, GHCODE.DAT, AROOZ.DAT and MTD.DAT.'],
    }),
    noCollection: (name) => ({
      fa: ['در این پوشه مجموعه‌ای نیست', 'نه «' + name + '» و نه زیرپوشه‌هایش VERSE.DAT ندارند. ' +
           'پوشهٔ یک مجموعه VERSE.DAT و GHCODE.DAT و AROOZ.DAT و MTD.DAT را دارد.'],
      en: ['No collection in this folder', 'Neither ' + name + ' nor its subfolders hold ' +
           'VERSE.DAT. A collection folder holds VERSE.DAT, GHCODE.DAT, AROOZ.DAT and MTD.DAT ' +
           '(and DIVAN.DAT when it describes its own forms).'],
    }),
    readerFailed: (failure) => ({
      fa: ['خواننده با این مجموعه آغاز نشد',
           'پرونده‌های این مجموعه آسیب دیده یا ناقص‌اند؛ پیام زیر می‌گوید کدام. ' +
           'مجموعهٔ دیگری را باز کنید یا با مجموعهٔ همراه آغاز کنید.'],
      en: ['The reader could not start', failure,
           'Open another collection below, or start with the bundled one.'],
    }),
    forget: (name) => ({
      fa: ['«' + name + '» فراموش شود؟',
           'رونوشتی از این مجموعه که این مرورگر نگه داشته پاک می‌شود، با نشانه‌هایش در فهرست ' +
           'کتابخانه. پوشهٔ آن در رایانهٔ شما دست نمی‌خورد و می‌توانید دوباره بازش کنید.'],
      en: ['Forget ' + name + '?',
           'The copy of this collection that this browser keeps is removed from the library. ' +
           'The folder on your computer stays as it is: you can open it again.'],
    }),
    ended: () => ({
      fa: ['خواننده بسته شد', 'دوباره آغاز کنید یا مجموعهٔ دیگری را باز کنید.'],
      en: ['The reader has ended', '', 'Start it again, or open another collection below.'],
    }),
  };

  // --- another collection: of a chosen or dropped folder (its subfolders
  // too), the files a collection has (and no other) are kept under the
  // collection's name, replacing what an earlier load of that name kept, and
  // the reader starts on it.
  const collectionFile = /^(?:(?:VERSE|GHCODE|AROOZ|MTD|DIVAN)\.DAT|VERSE\.TXT|(?:BAH(?:[1-9]|10)|NUM[0-9])\.FNT)$/;
  let opening = null;       // the name of the collection loading, until it shows

  // Of files named by their paths inside the chosen folder ("hafez/VERSE.DAT"),
  // the folder that holds the collection, the nearest to the top: {files,
  // name} or {fault}.
  function findCollection(entries, name) {
    const folders = new Map();
    for (const { file, path } of entries) {
      const cut = path.lastIndexOf('/');
      const folder = cut < 0 ? '' : path.slice(0, cut);
      if (!folders.has(folder)) folders.set(folder, []);
      folders.get(folder).push({ file, base: path.slice(cut + 1) });
    }
    const holding = Array.from(folders.keys())
        .filter((f) => folders.get(f).some((e) => e.base === 'VERSE.DAT'))
        .sort((a, b) => a.split('/').length - b.split('/').length || a.localeCompare(b));
    if (holding.length) {
      const folder = holding[0];
      const files = folders.get(folder).filter((e) => collectionFile.test(e.base));
      return { files, name: folder ? folder.split('/').pop() : name, inside: folder };
    }
    if (!entries.length) return { fault: faults.empty(name) };
    if (entries.some(({ path }) => /(^|\/)(poet|_cat)\.json$/.test(path))) {
      return { fault: faults.poetFolder(name) };
    }
    return { fault: faults.noCollection(name) };
  }

  // --- what the page keeps: the collections loaded, the reader's settings,
  // last place and bookmarks, in the browser's storage (IndexedDB) mounted
  // at /kept; the reader finds them through $XDG_DATA_HOME and
  // $XDG_STATE_HOME.
  const keptCollections = '/kept/data/divan/collections';
  // A collection's name as one plain path segment.
  function keptName(name) {
    const plain = String(name).normalize('NFC').replace(/[\/\\\u0000-\u001f\u007f]/g, '_')
        .replace(/^\.+/, '_').slice(0, 80);
    return plain || 'collection';
  }
  function makeFolders(fs, folder) {
    let path = '';
    for (const part of folder.split('/').filter(Boolean)) {
      path += '/' + part;
      if (!fs.analyzePath(path).exists) fs.mkdir(path);
    }
  }
  function clearFolder(fs, folder) {
    for (const entry of fs.readdir(folder)) {
      if (entry !== '.' && entry !== '..') fs.unlink(folder + '/' + entry);
    }
  }
  // Forgetting a kept collection, which the reader's library asks for (Del,
  // or the bar's button): the page asks, then removes its copy, and only
  // a folder of its own keeping.
  let forgetting = null;
  function askForget(directory) {
    const name = directory.slice(keptCollections.length + 1);
    if (!directory.startsWith(keptCollections + '/') || !name || name.includes('/') ||
        name === '.' || name === '..' || !Module.FS || !Module.FS.analyzePath(directory).exists) return;
    fillNotice(faults.forget(name), 'Forget it');
    noticeKind = 'forget';
    forgetting = directory;
    keepButton.hidden = false;
  }
  function removeFolder(fs, folder) {
    for (const entry of fs.readdir(folder)) {
      if (entry === '.' || entry === '..') continue;
      const inside = folder + '/' + entry;
      if (fs.isDir(fs.lstat(inside).mode)) removeFolder(fs, inside);
      else fs.unlink(inside);
    }
    fs.rmdir(folder);
  }
  function forgetNow() {
    const folder = forgetting;
    hideNotice();
    try {
      removeFolder(Module.FS, folder);
    } catch (error) {
      console.warn(error);
    }
    keepNow();
    // The library again, listing what is left: Esc leaves it, F2 opens it.
    pressKey('Escape');
    linkQueue.push('KF2\tF2');
  }
  keepButton.addEventListener('click', hideNotice);
  forgetButton.addEventListener('click', () => { if (!noticeShown) pressKey('Delete'); });

  let keepTimer = null;
  // Writes the kept files to the browser's storage.
  function keepNow() {
    clearTimeout(keepTimer);
    keepTimer = null;
    if (Module.FS && keptMounted) Module.FS.syncfs(false, (error) => { if (error) console.warn(error); });
  }
  // Soon: the reader writes its last place when a poem is left and a
  // bookmark at once.
  function keepSoon() {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(keepNow, 300);
  }
  let keptMounted = false;
  function mountKept() {
    const fs = Module.FS;
    Module.ENV.XDG_DATA_HOME = '/kept/data';
    Module.ENV.XDG_STATE_HOME = '/kept/state';
    fs.mkdir('/kept');
    if (!window.indexedDB) return;
    try {
      fs.mount(fs.filesystems.IDBFS, {}, '/kept');
    } catch (error) {
      console.warn(error);
      return;
    }
    keptMounted = true;
    Module.addRunDependency('kept');
    fs.syncfs(true, (error) => {
      if (error) console.warn(error);
      Module.removeRunDependency('kept');
    });
  }
  // The page may be closed once hidden: the reader writes where it is.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && framesShown > 0) post('Q');
  });

  async function loadCollection(entries, name) {
    const fs = Module.FS;
    if (!fs) return;
    const found = findCollection(entries, name);
    if (found.fault) {
      showFault(found.fault);
      return;
    }
    // Kept in the browser under its name, where the library finds it; loaded
    // again, a collection's files replace the ones kept. The reader may have
    // the old ones open: their bytes go when it closes them.
    const keptAs = keptName(found.name);
    const folder = keptCollections + '/' + keptAs;
    makeFolders(fs, folder);
    clearFolder(fs, folder);
    for (const { file, base } of found.files) {
      fs.writeFile(folder + '/' + base, new Uint8Array(await file.arrayBuffer()));
    }
    keepNow();
    opening = found.name;
    collectionKey = keptAs;
    setStatus(found.inside ? 'Opening ' + found.name + ' (found in ' + found.inside + ')…'
                           : 'Opening ' + found.name + '…');
    hideNotice();
    post('C' + folder);
  }
  document.getElementById('open').addEventListener('click', () => folderInput.click());
  folderInput.addEventListener('change', () => {
    const all = Array.from(folderInput.files);
    const path = all.length ? (all[0].webkitRelativePath || all[0].name) : '';
    const top = path.includes('/') ? path.split('/')[0] : '';
    // Paths inside the chosen folder.
    const entries = all.map((file) => ({
      file, path: (file.webkitRelativePath || file.name).slice(top ? top.length + 1 : 0),
    }));
    loadCollection(entries, top || 'chosen files');
    folderInput.value = '';
  });
  // The files under a dropped entry, as {file, path}; subfolders four deep.
  function entryFiles(entry, prefix, depth) {
    if (entry.isFile) {
      return new Promise((resolve) => entry.file((file) => resolve([{ file, path: prefix + entry.name }]),
                                                 () => resolve([])));
    }
    if (depth > 4) return Promise.resolve([]);
    return new Promise((resolve) => {
      const reader = entry.createReader();
      const files = [];
      const more = () => reader.readEntries(async (batch) => {
        if (!batch.length) { resolve(files); return; }
        for (const child of batch) {
          files.push(...await entryFiles(child, prefix + entry.name + '/', depth + 1));
        }
        more();
      }, () => resolve(files));
      more();
    });
  }
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const dropped = Array.from(e.dataTransfer.items || [])
        .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    let entries = [];
    let name = 'dropped files';
    if (dropped.length === 1 && dropped[0].isDirectory) {
      name = dropped[0].name;
      // Paths inside the dropped folder.
      entries = (await entryFiles(dropped[0], '', 0))
          .map(({ file, path }) => ({ file, path: path.slice(name.length + 1) }));
    } else if (dropped.length) {
      for (const entry of dropped) entries.push(...await entryFiles(entry, '', 0));
    } else {
      entries = Array.from(e.dataTransfer.files || []).map((file) => ({ file, path: file.name }));
    }
    loadCollection(entries, name);
  });

  function setStatus(text) { status.textContent = text; }
  function pressKey(name) { post('K' + name + '\t' + name); }

  // --- touch: a tap is a tap on the tapped cell (the reader's side makes it
  // a bar key, a move of the highlight or Enter); a swipe turns poems and
  // pages. Persian pages turn to the right, so a swipe to the right is the
  // next poem (Down) and one upwards the next screen page (Left).
  let startTouch = null;
  canvas.addEventListener('pointerdown', (e) => {
    allowSound();
    e.preventDefault();
    if (!touch || e.pointerType === 'mouse') focusKeys();
    startTouch = { x: e.clientX, y: e.clientY };
  });
  canvas.addEventListener('pointerup', (e) => {
    if (!startTouch || noticeShown) return;
    const dx = e.clientX - startTouch.x;
    const dy = e.clientY - startTouch.y;
    startTouch = null;
    const rect = canvas.getBoundingClientRect();
    const far = Math.max(30, rect.width / 12);
    if (Math.abs(dx) >= far || Math.abs(dy) >= far) {
      swipe(dx, dy);
      return;
    }
    const column = Math.floor((e.clientX - rect.left) / rect.width * 80) + 1;
    const row = Math.floor((e.clientY - rect.top) / rect.height * 25) + 1;
    post('P' + row + ' ' + column);
  });
  canvas.addEventListener('pointercancel', () => { startTouch = null; });
  function swipe(dx, dy) {
    const across = Math.abs(dx) > Math.abs(dy);
    if (place.poem) pressKey(across ? (dx > 0 ? 'ArrowDown' : 'ArrowUp') : (dy < 0 ? 'ArrowLeft' : 'ArrowRight'));
    else pressKey(across ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') : (dy < 0 ? 'PageDown' : 'PageUp'));
  }
  const strip = document.getElementById('strip');
  strip.hidden = !touch;
  if (touch) document.body.classList.add('touch');
  layout();
  strip.addEventListener('pointerdown', (e) => e.preventDefault());  // the focus stays
  strip.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button || noticeShown) return;
    allowSound();
    if (button.id === 'type') {
      keyInput.focus({ preventScroll: true });  // the soft keyboard
      return;
    }
    pressKey(button.dataset.key);
  });
  reading.addEventListener('pointerdown', (e) => { startTouch = { x: e.clientX, y: e.clientY }; });
  reading.addEventListener('pointerup', (e) => {
    if (!startTouch) return;
    const dx = e.clientX - startTouch.x, dy = e.clientY - startTouch.y;
    startTouch = null;
    // Only a swipe across: upwards and downwards the text scrolls.
    if (Math.abs(dx) >= 40 && Math.abs(dx) > 2 * Math.abs(dy)) swipe(dx, 0);
  });

  // --- where the reader is: the tab's title, the address, the text mirror
  // for screen readers, the reading view and the copy.
  let place = { poem: false };
  let collectionKey = 'sample';   // the address's name of the collection shown
  let collectionTitle = '';
  let linkQueue = [];             // the keys of a link still to be typed
  let backPending = false;        // Back was pressed: the reader is sent Esc
  const persianDigits = (n) => String(n).replace(/[0-9]/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d]);
  function addressOf(p) {
    return p.poem ? '#/' + encodeURIComponent(collectionKey) + '/' + p.form + '/' + p.number : '#/';
  }
  function onPlace(p) {
    const was = place;
    place = p;
    if (p.collectionTitle) collectionTitle = p.collectionTitle;
    if (p.collection) {
      // The collection shown, also where the reader itself chose it (the
      // last one read, or one opened from the library).
      collectionKey = p.collection === '/collection' ? 'sample' : p.collection.split('/').pop();
    }
    forgetButton.hidden = !p.library;
    // A number or text entry: on a touch screen the keyboard opens while the
    // browser still counts the tap that opened the entry (its user
    // activation), and closes with the entry.
    const activated = !navigator.userActivation || navigator.userActivation.isActive;
    if (touch && p.entry && !was.entry && activated) keyInput.focus({ preventScroll: true });
    else if (touch && !p.entry && was.entry && document.activeElement === keyInput) keyInput.blur();
    // The library names no collection; leaving it, the one open again.
    if (!opening && (p.collection || p.library || was.library)) {
      setStatus(p.library ? 'Library of collections' : collectionKey === 'sample'
                ? 'Bundled sample collection' : 'Collection: ' + collectionKey);
    }
    keepSoon();
    document.title = p.poem ? p.formName + ' ' + persianDigits(p.number) + ' — ' + p.collectionTitle
                            : (collectionTitle ? collectionTitle + ' — ' : '') + 'دیوان، خوانندهٔ شعر';
    const address = addressOf(p);
    if (address !== location.hash) {
      if (p.poem && !was.poem && !backPending) history.pushState({ deep: true }, '', address);
      else if (!p.poem && was.poem && history.state && history.state.deep && !backPending) {
        ignorePop = true;
        history.back();
      } else history.replaceState(history.state, '', address);
    }
    backPending = false;
    showReading();
  }
  let ignorePop = false;
  window.addEventListener('popstate', () => {
    if (ignorePop) { ignorePop = false; return; }
    // Back goes where Esc goes.
    if (place.poem && !noticeShown) {
      backPending = true;
      pressKey('Escape');
    }
  });
  // An address typed or followed in this tab (not one the page set):
  // the page starts again on it.
  window.addEventListener('hashchange', () => {
    const link = linkKeys(location.hash);
    if (link && location.hash !== addressOf(place)) location.reload();
  });
  // The keys that reach what an address names, from the main menu.
  function linkKeys(hash) {
    let m = /^#\/search\/(.+)$/.exec(hash);
    if (m) {
      const words = decodeURIComponent(m[1]).trim();
      if (!words) return null;
      return { keys: ['KEnter\tEnter', 'KArrowDown\tArrowDown', 'KArrowDown\tArrowDown',
                      'KArrowDown\tArrowDown', 'KEnter\tEnter', 'T' + words + ' ', 'KEnter\tEnter',
                      'KEnter\tEnter'] };
    }
    m = /^#\/([^/]+)\/([1-5])\/(\d{1,5})$/.exec(hash);
    if (!m) return null;
    const keys = [];
    for (let i = 1; i < Number(m[2]); ++i) keys.push('KArrowDown\tArrowDown');
    keys.push('KEnter\tEnter', 'KEnter\tEnter', 'KEnter\tEnter', 'T' + m[3], 'KEnter\tEnter');
    return { collection: decodeURIComponent(m[1]), keys };
  }
  // The mirror's texts change only when what they say does: the live
  // region's change is read out. Each is one text node whose text is
  // replaced.
  const focusText = mirrorFocus.appendChild(document.createTextNode(''));
  const screenText = mirrorScreen.appendChild(document.createTextNode(''));
  function onScreenText(focus, all) {
    const said = place.poem ? place.formName + ' ' + persianDigits(place.number) + '\n' + place.text
                            : focus;
    if (focusText.data !== said) focusText.data = said;
    if (all !== null && screenText.data !== all) screenText.data = all;
  }
  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => legacyCopy(text));
    } else {
      legacyCopy(text);
    }
  }
  function legacyCopy(text) {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    area.remove();
    focusKeys();
  }

  // --- the reading view: the poem shown as the page's own text, in portrait
  // on a phone or when asked for, on a poem only.
  const viewButton = document.getElementById('view');
  let viewAsked = false;
  const portrait = window.matchMedia('(orientation: portrait) and (max-width: 760px)');
  function showReading() {
    const on = place.poem && (viewAsked || portrait.matches);
    reading.hidden = !on;
    canvas.style.visibility = on ? 'hidden' : '';
    viewButton.setAttribute('aria-pressed', String(viewAsked));
    if (!on) return;
    const lines = place.text.replace(/\n$/, '').split('\n');
    reading.replaceChildren();
    const title = document.createElement('h1');
    title.textContent = place.formName + ' ' + persianDigits(place.number) +
                        (place.collectionTitle ? ' — ' + place.collectionTitle : '');
    reading.appendChild(title);
    for (let i = 0; i < lines.length; i += 2) {
      const couplet = document.createElement('p');
      couplet.className = 'couplet';
      for (const line of lines.slice(i, i + 2)) {
        const half = document.createElement('span');
        half.textContent = line;
        couplet.appendChild(half);
      }
      reading.appendChild(couplet);
    }
    reading.scrollTop = 0;
  }
  portrait.addEventListener('change', showReading);
  viewButton.addEventListener('click', () => {
    viewAsked = !viewAsked;
    showReading();
    focusKeys();
  });

  // --- loading: the bytes of the packed collection as they come.
  function loadingStatus(text) {
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (!m) return;
    const kb = (n) => Math.round(n / 1024).toLocaleString('en');
    progress.max = Number(m[2]);
    progress.value = Number(m[1]);
    loadingText.textContent = 'Loading the reader… ' + kb(m[1]) + ' of ' + kb(m[2]) + ' KB';
  }

  // --- the first visit: the keys, once, until a key or a tap.
  function showWelcome() {
    let seen = false;
    try {
      seen = localStorage.getItem('divan.welcomed') === '1';
      localStorage.setItem('divan.welcomed', '1');
    } catch (error) {
      // storage refused: the hint shows on every visit
    }
    if (seen) return;
    welcome.hidden = false;
    const close = () => {
      welcome.hidden = true;
      document.removeEventListener('keydown', close, true);
      document.removeEventListener('pointerdown', close, true);
    };
    document.addEventListener('keydown', close, true);
    document.addEventListener('pointerdown', close, true);
  }

  // A fault before the reader runs: a part of the site that did not come.
  function siteFault(error) {
    if (framesShown > 0 || noticeKind === 'fatal') return;
    const text = String(error && error.message || error);
    const part = /(divan\.[a-z]+|[\w.-]+\.(?:data|wasm|js))/.exec(text);
    showFault(part ? faults.missingFile(part[1], text) : faults.stopped(text));
  }
  window.addEventListener('error', (e) => siteFault(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => siteFault(e.reason));
  if (location.protocol === 'file:') showFault(faults.overFile());

  return {
    // The reader's side (console/web/Page.cpp).
    // The cells, of which the rows `rows` (bit r: row r) changed; the glyphs
    // and palette when they changed (else null); the cursor; the painter
    // draws and blinks them.
    show(cells, rows, glyphs, palette, cursor, halfPeriod) {
      if (!facesTold) {
        facesTold = true;
        toPainter({ faces: faceFiles.map((f) => new URL(siteFiles[f] || f, location.href).href),
                    origin: performance.timeOrigin });
      }
      const told = { cells: cells.slice(), rows, glyphs: glyphs && glyphs.slice(),
                     palette: palette && palette.slice(), cursor, halfPeriod, runs: runsToPaint };
      toPainter(told, [told.cells.buffer]);
      runsToPaint = undefined;
      if (framesShown++ === 0) {
        setStatus('');  // the reader names the collection it opens (place)
        loading.hidden = true;
        showWelcome();
        focusKeys();
        const link = linkKeys(location.hash);
        const kept = link && link.collection !== undefined && link.collection !== 'sample' &&
                     keptCollections + '/' + keptName(link.collection);
        if (link && (!kept || Module.FS.analyzePath(kept + '/VERSE.DAT').exists)) {
          // The link's place comes after the main menu's in the history.
          history.replaceState(null, '', '#/');
          if (kept) {
            opening = collectionKey = keptName(link.collection);
            post('C' + kept);
          }
          linkQueue = link.keys;
        }
      }
      if (opening) {
        setStatus('Collection: ' + opening);
        opening = null;
      }
    },
    // The Persian runs of the screen to set in type (type/PageRuns.h).
    type(change) { (runsToPaint ||= []).push(change); },
    setKeys(names, numLockCleared) { keyNames = new Set(names); this.numLockCleared = numLockCleared; },
    peekEvent() { return events.length ? events[0] : null; },
    dropEvent() { events.shift(); },
    setIdle(value) {
      idle = value;
      // A link's keys go one at a time, each once the reader waits again.
      if (value && linkQueue.length) post(linkQueue.shift());
    },
    wait(milliseconds) {
      ++readerWaits;
      return new Promise((resolve) => {
        const done = () => { clearTimeout(timer); wake = null; resolve(); };
        // Whole milliseconds, rounded up: a timer rounded down would end the
        // wait just short of the reader's deadline and cost a second wake.
        const timer = setTimeout(done, Math.max(0, Math.min(Math.ceil(milliseconds), 2147483647)));
        wake = done;
        if (events.length) done();
      });
    },
    tone,
    notice: showNotice,
    numLockCleared: false,
    kept: keepNow,
    mountKept,
    place: onPlace,
    screenText: onScreenText,
    copy: copyText,
    // The reader's library asks to forget a collection kept here.
    forget: askForget,
    // The page's side of the loading (Module below).
    loadingStatus,
    siteFault,
    overFile: location.protocol === 'file:',

    // For the browser test: whether every key was taken and the reader polls
    // again, the reader's picture of cells with blinking text shown (a
    // promise), and how often it waited and showed one.
    settled() { return idle && events.length === 0 && linkQueue.length === 0 && framesShown > 0; },
    tones() { return { asked: tonesAsked, audio: audio ? audio.state : 'none' }; },
    activity() { return { waits: readerWaits, pictures: framesShown }; },
    snapshot() { return askPainter('picture').then((m) => Object.assign(m, { noticeShown })); },
    // The visible canvas, the same picture drawn with cells alone, and the
    // spans of the runs set in type ([x, y, width, height] each); `again`
    // paints the whole canvas first.
    typeSnapshot(again) { return askPainter('snapshot', { again: Boolean(again) }); },
  };
})();

// The site's file names: a deployed site's carry their content's hash
// (web/build.sh --dist fills the table).
const siteFiles = {/*site files*/};

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn(error));
}

var Module = {
  locateFile: (name) => siteFiles[name] || name,
  // ?seed=N fixes every random choice, as the reader's --seed does;
  // ?typesetting=classic|book chooses as --typesetting does.
  arguments: (function () {
    const query = new URLSearchParams(location.search);
    const args = [];
    for (const name of ['seed', 'typesetting']) {
      const value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    }
    if (/^#\/(search\/.|[^/]+\/[1-5]\/\d)/.test(location.hash)) args.push('--link');
    return args;
  })(),
  preRun: [() => DivanPage.mountKept()],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => DivanPage.loadingStatus(text),
  onAbort: (what) => DivanPage.siteFault(what),
};

// The reader itself, unless the page cannot fetch it.
if (!DivanPage.overFile) {
  const script = document.createElement('script');
  script.src = siteFiles['divan.js'] || 'divan.js';
  script.async = true;
  script.onerror = () => DivanPage.siteFault(new Error('divan.js: not found'));
  document.body.appendChild(script);
}
