// The page's main-thread time from Chromium's own trace, for figures that a
// busy machine moves less than measure.js's wall times:
//   node trace.js [floor]
// the thread CPU time (and the wall time) of the renderer's main-thread
// tasks per key (a menu move, a key the main menu ignores) and per second of
// the exit question, whose answer blinks; then the tasks' largest parts.
// With "floor", the same keys on floor/index.html, the least a page of this
// kind does for a key: the peer of the figures.
'use strict';

const path = require('node:path');
const { chromium } = require('playwright-core');
const support = require('./support');

const floor = process.argv[2] === 'floor';
const site = floor ? path.join(__dirname, 'floor')
                   : process.env.DIVAN_WEB_SITE || path.resolve(__dirname, '..', '..', 'build-web');
const keysTimed = 20;

(async () => {
  const server = await support.serve(site);
  const browser = await chromium.launch({
    executablePath: support.findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.DivanPage && DivanPage.settled(), null, { polling: 5 });
  const press = async (key) => {
    await page.keyboard.press(key);
    await page.waitForFunction(() => DivanPage.settled());
  };
  await press('F9');  // the first key sets up the page's sound, once
  const cdp = await page.context().newCDPSession(page);

  // Runs `body` under the trace; the main thread's tasks per `units`.
  async function traced(what, units, body) {
    const events = [];
    cdp.removeAllListeners('Tracing.dataCollected');
    cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
    await cdp.send('Tracing.start', {
      categories: 'devtools.timeline,disabled-by-default-devtools.timeline',
      transferMode: 'ReportEvents',
    });
    await body();
    const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await complete;
    const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' &&
                                    e.args.name === 'CrRendererMain');
    const tasks = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid &&
                                       e.ph === 'X' && e.dur);
    const parts = new Map();
    let cpu = 0, wall = 0;
    for (const e of tasks) {
      parts.set(e.name, (parts.get(e.name) || 0) + (e.tdur || 0));
      if (e.name === 'RunTask') {
        cpu += e.tdur || 0;
        wall += e.dur;
      }
    }
    if (!what) return;
    console.log(`${what}: main thread CPU ${(cpu / 1000 / units).toFixed(2)} ms ` +
                `(wall ${(wall / 1000 / units).toFixed(2)} ms)`);
    [...parts].filter(([name]) => name !== 'RunTask').sort((a, b) => b[1] - a[1]).slice(0, 6)
      .forEach(([name, t]) => console.log(`  ${(t / 1000 / units).toFixed(3).padStart(7)} ms  ${name}`));
  }

  // The first trace of a page costs its main thread more than those after
  // it (about 0.1 ms a key here): one untimed trace first, so that the
  // figures below compare like with like.
  await traced(null, keysTimed, async () => {
    for (let i = 0; i < keysTimed; ++i) await press('F9');
  });
  await traced('per key, menu move', keysTimed, async () => {
    for (let i = 0; i < keysTimed; ++i) await press(i % 2 ? 'ArrowUp' : 'ArrowDown');
  });
  await traced('per key, ignored key', keysTimed, async () => {
    for (let i = 0; i < keysTimed; ++i) await press('F9');
  });
  if (!floor) {
    await press('Escape');
    await page.waitForTimeout(500);
    await traced('per second, exit question (blinking answer)', 5, () => page.waitForTimeout(5000));
  }
  await browser.close();
  await server.close();
})();
