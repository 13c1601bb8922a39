// The page around the reader: the canvas that shows its screen, the keys and
// typed text it takes, the tones, the notices when it ends or cannot start,
// and the loading of another collection. The reader (divan.js) calls the
// functions of DivanPage; the page hands it events through a queue:
//   "K" key TAB code   a key press the console takes (arrows, Enter, F5, ...)
//   "T" text           typed text (UTF-8 on the C++ side)
//   "C" folder         another collection, loaded into this folder
//   "S"                start again
'use strict';

var DivanPage = (function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keyInput = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const noticeTitle = document.getElementById('notice-title');
  const noticeMessage = document.getElementById('notice-message');
  const noticeHint = document.getElementById('notice-hint');
  const again = document.getElementById('again');
  const folderInput = document.getElementById('folder');
  const status = document.getElementById('status');
  const bar = document.getElementById('bar');

  const events = [];
  let wake = null;          // ends the reader's current wait
  let keyNames = new Set(); // the keydown keys the console takes
  let idle = false;         // the reader polls and found no key
  let visiblePhase = true;  // the picture shown has blinking text visible
  let image = null;
  let framesShown = 0;
  let noticeShown = false;
  let loads = 0;

  function post(event) {
    events.push(event);
    if (wake) wake();
  }

  // --- the picture: 640 x 400, shown at 4:3 (each pixel 1.2 times as tall
  // as wide) by nearest sampling, as large as the window allows; a whole
  // number of device pixels per console pixel across, as the window front end
  // has it, when that fills at least four fifths of the room.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth * ratio;
    const height = (window.innerHeight - bar.offsetHeight) * ratio;
    const fit = Math.min(width / 640, height / 480);
    const whole = Math.floor(fit);
    const scale = whole >= 1 && whole >= 0.8 * fit ? whole : fit;
    canvas.style.width = Math.floor(640 * scale) / ratio + 'px';
    canvas.style.height = Math.floor(480 * scale) / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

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
  function focusKeys() {
    if (!noticeShown) keyInput.focus({ preventScroll: true });
  }
  document.addEventListener('keydown', (e) => {
    allowSound();
    if (noticeShown || e.isComposing || e.keyCode === 229) return;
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
    if (document.activeElement === document.body) focusKeys();
  }, 0));
  canvas.addEventListener('pointerdown', (e) => { allowSound(); e.preventDefault(); focusKeys(); });

  // --- notices
  function hideNotice() {
    noticeShown = false;
    notice.hidden = true;
    canvas.hidden = false;
    focusKeys();
  }
  function showNotice(failure) {
    noticeShown = true;
    idle = true;
    noticeTitle.textContent = failure ? 'The reader could not start' : 'The reader has ended';
    noticeMessage.textContent = failure;
    noticeHint.textContent = failure ? 'Open another collection below, or start with the bundled one.'
                                     : 'Start it again, or open another collection below.';
    again.textContent = failure ? 'Start with the bundled collection' : 'Start again';
    canvas.hidden = true;
    notice.hidden = false;
    again.focus();
  }
  again.addEventListener('click', () => {
    // After a failure the reader starts again on the bundled collection.
    if (noticeMessage.textContent) status.textContent = 'Bundled sample collection';
    hideNotice();
    post('S');
  });

  // --- another collection: the files of a chosen or dropped folder go into
  // a new folder of the page's file system, and the reader starts on it.
  async function loadCollection(files, name) {
    const fs = Module.FS;
    if (!fs || !files.length) return;
    const folder = '/loaded-' + (++loads);
    fs.mkdir(folder);
    for (const file of files) {
      fs.writeFile(folder + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
    }
    status.textContent = 'Collection: ' + name;
    hideNotice();
    post('C' + folder);
  }
  folderInput.addEventListener('change', () => {
    const all = Array.from(folderInput.files);
    // The chosen folder's own files; its subfolders are not looked into.
    const top = all.filter((f) => (f.webkitRelativePath || f.name).split('/').length <= 2);
    const path = all.length ? (all[0].webkitRelativePath || all[0].name) : '';
    loadCollection(top, path.split('/')[0] || 'chosen files');
    folderInput.value = '';
  });
  function entryFiles(entry) {
    if (entry.isFile) return new Promise((resolve) => entry.file((f) => resolve([f]), () => resolve([])));
    return new Promise((resolve) => {
      const reader = entry.createReader();
      const files = [];
      const more = () => reader.readEntries(async (batch) => {
        if (!batch.length) { resolve(files); return; }
        for (const child of batch) {
          if (child.isFile) files.push(...await entryFiles(child));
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
    const entries = Array.from(e.dataTransfer.items || [])
        .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    let files = [];
    let name = 'dropped files';
    if (entries.length === 1 && entries[0].isDirectory) {
      name = entries[0].name;
      files = await entryFiles(entries[0]);
    } else if (entries.length) {
      for (const entry of entries) if (entry.isFile) files.push(...await entryFiles(entry));
    } else {
      files = Array.from(e.dataTransfer.files || []);
    }
    loadCollection(files, name);
  });

  return {
    // The reader's side (console/web/Page.cpp).
    // Scan lines first to last change to `rgba` (their pixels' bytes).
    show(rgba, width, first, last, visible) {
      if (!image) image = context.createImageData(canvas.width, canvas.height);
      if (first <= last) {
        image.data.set(rgba, first * width * 4);
        context.putImageData(image, 0, 0, 0, first, width, last - first + 1);
      }
      visiblePhase = visible;
      if (framesShown++ === 0) {
        status.textContent = 'Bundled sample collection';
        focusKeys();
      }
    },
    setKeys(names, numLockCleared) { keyNames = new Set(names); this.numLockCleared = numLockCleared; },
    peekEvent() { return events.length ? events[0] : null; },
    dropEvent() { events.shift(); },
    setIdle(value) { idle = value; },
    wait(milliseconds) {
      return new Promise((resolve) => {
        const done = () => { clearTimeout(timer); wake = null; resolve(); };
        // Whole milliseconds, rounded up: a timer rounded down would end the
        // wait just short of the next blink phase and cost a second wake.
        const timer = setTimeout(done, Math.max(0, Math.min(Math.ceil(milliseconds), 2147483647)));
        wake = done;
        if (events.length) done();
      });
    },
    tone,
    notice: showNotice,
    numLockCleared: false,

    // For the browser test: whether every key was taken and the reader polls
    // again, and the canvas's pixels.
    settled() { return idle && events.length === 0 && framesShown > 0; },
    tones() { return { asked: tonesAsked, audio: audio ? audio.state : 'none' }; },
    snapshot() {
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = '';
      for (let i = 0; i < data.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      }
      return { settled: this.settled(), visiblePhase, noticeShown,
               width: canvas.width, height: canvas.height, rgba: btoa(binary) };
    },
  };
})();

var Module = {
  // ?seed=N fixes every random choice, as the reader's --seed does;
  // ?typesetting=classic|book chooses as --typesetting does.
  arguments: (function () {
    const query = new URLSearchParams(location.search);
    const args = [];
    for (const name of ['seed', 'typesetting']) {
      const value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    }
    return args;
  })(),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => {
    document.getElementById('status').textContent = 'The reader stopped: ' + what;
  },
};
