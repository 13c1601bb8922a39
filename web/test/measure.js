// Figures of the web page for the notes, and its picture for the README:
//   node measure.js [screenshot.png]
// the site's size (each file raw and gzip-compressed), the time from
// navigation to the title screen in headless Chromium, the first load of the
// deployable site over the wire from web/serve.py (its precompressed
// copies), and the CPU time of an idle tab (main-thread task time from the
// browser's metrics, and the CPU time of all browser processes) over 10 s.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const childProcess = require('node:child_process');
const { chromium } = require('playwright-core');
const support = require('./support');

const site = process.env.DIVAN_WEB_SITE || path.resolve(__dirname, '..', '..', 'build-web');
const shotFile = process.argv[2];

// User and system CPU seconds of the descendants of `pid` (the browser's
// processes, when it is this process), from /proc.
function descendantsCpuSeconds(pid) {
  const tick = Number(childProcess.execSync('getconf CLK_TCK').toString()) || 100;
  const children = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / tick);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // the process ended meanwhile
    }
  }
  let total = -(times.get(pid) || 0);
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    total += times.get(p) || 0;
    stack.push(...(children.get(p) || []));
  }
  return total;
}

(async () => {
  let raw = 0, packed = 0;
  for (const file of ['index.html', 'page.js', 'page.css', 'divan.js', 'divan.wasm', 'divan.data']) {
    const body = fs.readFileSync(path.join(site, file));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gz;
    console.log(`${file.padEnd(11)} ${String(body.length).padStart(9)} bytes, gzip ${String(gz).padStart(8)}`);
  }
  console.log(`${'site'.padEnd(11)} ${String(raw).padStart(9)} bytes, gzip ${String(packed).padStart(8)}`);

  const server = await support.serve(site);
  const browser = await chromium.launch({
    executablePath: support.findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });

  // The deployable site from web/serve.py, in a fresh context: every byte
  // the browser received until the title screen settled, headers included.
  {
    const dist = fs.mkdtempSync(path.join(os.tmpdir(), 'divan-measure-'));
    childProcess.execFileSync('node', [path.join(__dirname, '..', 'dist.js'), site, dist]);
    const serving = await support.serveSite(dist);
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    const wirePage = await context.newPage();
    const wireCdp = await context.newCDPSession(wirePage);
    await wireCdp.send('Network.enable');
    let wire = 0;
    const codings = {};
    wireCdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    wireCdp.on('Network.responseReceived', (e) => {
      const coding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'];
      codings[coding || 'none'] = (codings[coding || 'none'] || 0) + 1;
    });
    const wireStarted = Date.now();
    await wirePage.goto(`${serving.url}/`);
    await wirePage.waitForFunction(() => window.DivanPage && DivanPage.settled(), null, { polling: 5 });
    const wireMs = Date.now() - wireStarted;
    await wirePage.waitForTimeout(500);  // the service worker's caching is not the first load
    console.log(`first load from web/serve.py: ${wire} bytes over the wire to the title screen ` +
                `(${wireMs} ms; responses by coding ${JSON.stringify(codings)})`);
    await context.close();
    await serving.close();
    fs.rmSync(dist, { recursive: true, force: true });
  }

  const page = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
  const started = Date.now();
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => window.DivanPage && DivanPage.settled(), null, { polling: 5 });
  console.log(`navigation to title screen: ${Date.now() - started} ms`);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  // Main-thread time per key, each key waited out: a menu move, and a key
  // the main menu ignores. The first key of a page sets up its sound (the
  // browser allows it only then), once: it is pressed before.
  await page.keyboard.press('F9');
  await page.waitForFunction(() => DivanPage.settled());
  for (const [what, keys] of [['menu move', ['ArrowDown', 'ArrowUp']], ['ignored key', ['F9']]]) {
    const n = 20;
    const task0 = await metric('TaskDuration');
    for (let i = 0; i < n; ++i) {
      await page.keyboard.press(keys[i % keys.length]);
      await page.waitForFunction(() => DivanPage.settled());
    }
    const task1 = await metric('TaskDuration');
    console.log(`per key, ${what}: page main thread ${((task1 - task0) * 1000 / n).toFixed(2)} ms`);
  }
  for (const [what, keys] of [['main menu (nothing blinks)', ''], ['exit question (blinking answer)', 'Escape']]) {
    if (keys) {
      await page.keyboard.press(keys);
      await page.waitForFunction(() => DivanPage.settled());
    }
    const task0 = await metric('TaskDuration');
    const cpu0 = descendantsCpuSeconds(process.pid);
    await page.waitForTimeout(10000);
    const task1 = await metric('TaskDuration');
    const cpu1 = descendantsCpuSeconds(process.pid);
    console.log(`idle 10 s, ${what}: page main thread ${((task1 - task0) * 1000).toFixed(1)} ms, ` +
                `all browser processes ${((cpu1 - cpu0) * 1000).toFixed(0)} ms CPU`);
    if (keys) await page.keyboard.press('Escape');
  }

  // The same metric on an empty page, to set the figures against.
  const blank = await browser.newPage();
  await blank.setContent('<!doctype html><title>empty</title>');
  const blankCdp = await blank.context().newCDPSession(blank);
  await blankCdp.send('Performance.enable');
  const blankMetric = async () => (await blankCdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  const blank0 = await blankMetric();
  await blank.waitForTimeout(10000);
  console.log(`idle 10 s, empty page: page main thread ${((await blankMetric() - blank0) * 1000).toFixed(1)} ms`);
  await blank.close();

  if (shotFile) {
    await page.waitForFunction(() => DivanPage.settled());
    for (const key of ['Enter', 'Enter', 'Enter', '1', '2', 'Enter']) await page.keyboard.press(key);
    await page.waitForFunction(() => DivanPage.settled());
    await page.screenshot({ path: shotFile });
    console.log(`picture: ${shotFile}`);
  }
  await browser.close();
  await server.close();
})();
