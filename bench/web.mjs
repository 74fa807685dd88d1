// Benchmark of the web page in headless Chromium: its size by part (raw, gzip, brotli), the time
// from navigation start to the first step's last line on the screen, and the start-up's longest
// task and total blocking time, each against a page that holds only the same xterm.js writing the
// same first screen; the renderer's script time during a key wait, and the time from a key press
// to the next step's text on the screen.
// Needs Chromium and `make web`. Usage: node bench/web.mjs [build/web]; the environment variables
// KARTYAS_BENCH_THROTTLE, KARTYAS_BENCH_LOADS and KARTYAS_BENCH_BEFORE are described where used.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib, { brotliCompressSync, gzipSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { scriptInAscii, styleInAscii } from '../platforms/web/ascii_page.mjs';
import { firstNewLine, lastLine, windowAt } from '../tests/web/record.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const pageFile = path.join(buildDir, 'kartyas.html');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

// ---- 1: size ------------------------------------------------------------------------------------
// The page by part, each raw, with gzip and with brotli (as a server would send it): xterm.js and
// its style sheet, as npm installed them, in ASCII as the page holds them (each other character
// an escape); the program's WebAssembly (in the page as base64 text, and its bytes); the
// program's script (Emscripten's run-time with the page's script, page/*.js, as the link made
// them small); and the page itself (its HTML, its own styles, compile.js).

const page = readFileSync(pageFile, 'utf8');
const xtermDir = path.join(root, 'node_modules', '@xterm', 'xterm');
const xtermJs = scriptInAscii(readFileSync(path.join(xtermDir, 'lib', 'xterm.js'), 'utf8')
  .replace(/\/\/# sourceMappingURL=[^\n]*\n?$/, ''));
const xtermCss = styleInAscii(readFileSync(path.join(xtermDir, 'css', 'xterm.css'), 'utf8'));
const wasmText = /<script type="application\/octet-stream" id="program">([^<]*)<\/script>/.exec(page)[1];
const programScript = page.slice(page.lastIndexOf('<script>') + 8, page.lastIndexOf('</script>'));
for (const [name, text] of [['xterm.js', xtermJs], ['its style sheet', xtermCss]]) {
  if (!page.includes(text)) throw new Error(`${pageFile}: ${name} is not in the page as npm installed it`);
}
const parts = [
  ['xterm.js', xtermJs],
  ['xterm.js\'s style sheet', xtermCss],
  ['the program\'s WebAssembly, as base64', wasmText],
  ['  its bytes', Buffer.from(wasmText, 'base64')],
  ['the program\'s and the page\'s scripts', programScript],
  ['the page (HTML, styles, compile.js)',
    page.replace(xtermJs, '').replace(xtermCss, '').replace(wasmText, '').replace(programScript, '')],
];
const sizes = (b) => {
  const buf = Buffer.isBuffer(b) ? b : Buffer.from(b);
  return [buf.length, gzipSync(buf, { level: 9 }).length,
    brotliCompressSync(buf, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length];
};
const row = (name, [raw, gz, br]) =>
  console.log('   %s %s, gzip %s, brotli %s', name.padEnd(42), kib(raw).padStart(10), kib(gz).padStart(9), kib(br).padStart(9));
console.log('1. kartyas.html by part (raw, gzip, brotli):');
row('the whole page', sizes(page));
for (const [name, text] of parts) row(name, sizes(text));
const own = sizes(wasmText + programScript);
row('the program\'s share (WebAssembly, script)', own);

// ---- The browser, with a probe in every page ----------------------------------------------------
// Before any script of the page runs, the probe watches the document as a visitor sees it: when
// the terminal's rows first show a text (step 1's last line, a step's first line).

// Step 1's last line, from the deal's record.
const STEP_ONE = lastLine(1);
const probe = (stepOne) => {
  window.kartyasBench = { shown: {}, watch: [stepOne], tasks: [] };
  // The main thread's long tasks (50 ms and more), from the start.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.kartyasBench.tasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  const look = () => {
    const rows = document.querySelector('.xterm-rows');
    if (rows === null) return;
    const text = rows.textContent.replace(/\u00a0/g, ' ');
    const bench = window.kartyasBench;
    for (const t of bench.watch) if (!bench.shown[t] && text.includes(t)) bench.shown[t] = performance.now();
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, characterData: true });
};

// Without the address bar's pop-ups, which headless Chromium keeps in a renderer of their own: on
// a two-processor machine they made every load slower and noisier, the page's and xterm.js's
// alike.
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup'],
});
const context = await browser.newContext();
await context.addInitScript(probe, STEP_ONE);

// The same xterm.js, set up as the page sets it up, writing the same first screen (step 1's window,
// as the deal's record gives it): the floor of any page that shows it.
const xterm = xtermDir;
const firstScreen = windowAt(1, 25).join('\r\n').replace(/(\r\n)+$/, '');
const baselineFile = path.join(buildDir, 'bench_baseline.html');
writeFileSync(baselineFile, `<!doctype html><html><head><meta charset="utf-8">
<style>${readFileSync(path.join(xterm, 'css', 'xterm.css'), 'utf8')}</style></head>
<body><div id="terminal"></div>
<script>${readFileSync(path.join(xterm, 'lib', 'xterm.js'), 'utf8').replace(/\/\/# sourceMappingURL=.*$/m, '')}</script>
<script>
  var term = new Terminal({ cols: 80, rows: 25, scrollback: 1000, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace' });
  term.open(document.getElementById('terminal'));
  term.focus();
  term.write(${JSON.stringify(firstScreen)});
</script></body></html>`);

// The processor slowed down this many times, as Lighthouse's mobile profile does
// (KARTYAS_BENCH_THROTTLE; 1 by default): a slow or loaded machine's start-up.
const THROTTLE = Number(process.env.KARTYAS_BENCH_THROTTLE || 1);
// A load: the time to step 1's last line, and the long tasks until a second after it: the
// longest, and the total blocking time (each task's time past 50 ms).
async function load(file) {
  const p = await context.newPage();
  if (THROTTLE > 1) {
    const cdp = await context.newCDPSession(p);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE });
  }
  await p.goto(pathToFileURL(file).href);
  await p.waitForFunction((t) => window.kartyasBench.shown[t] !== undefined, STEP_ONE);
  const t = await p.evaluate((t) => window.kartyasBench.shown[t], STEP_ONE);
  await p.waitForTimeout(1000);
  const tasks = await p.evaluate(() => window.kartyasBench.tasks);
  await p.close();
  const longest = Math.max(0, ...tasks.map(([, d]) => d));
  const blocking = tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0);
  return { t, longest, blocking };
}

// ---- 2: navigation start to step 1's last line on the screen -------------------------------------------------
// KARTYAS_BENCH_LOADS loads of each page (10 by default); KARTYAS_BENCH_BEFORE names an earlier
// build's kartyas.html, loaded in turn with the others so that a change is measured side by side.

const LOADS = Number(process.env.KARTYAS_BENCH_LOADS || 10);
const beforeFile = process.env.KARTYAS_BENCH_BEFORE;
const pageLoads = [];
const baseLoads = [];
const beforeLoads = [];
for (let i = 0; i < LOADS; i++) {  // in turn, so that each meets the same load on the machine
  pageLoads.push(await load(pageFile));
  baseLoads.push(await load(baselineFile));
  if (beforeFile) beforeLoads.push(await load(path.resolve(beforeFile)));
}
const m = (loads, k) => median(loads.map((l) => l[k]));
const mp = m(pageLoads, 't');
const mb = m(baseLoads, 't');
console.log(`2. (processor ${THROTTLE}x slower) ` +
  `Navigation start to step 1's last line on the screen, median of ${LOADS} loads: kartyas.html %s ms,` +
  ' xterm.js alone %s ms, ratio %s (target <= 1.15)', mp.toFixed(1), mb.toFixed(1), (mp / mb).toFixed(2));
console.log('   the start-up\'s longest task: kartyas.html %s ms, xterm.js alone %s ms;' +
  ' total blocking time: %s ms and %s ms (medians)', m(pageLoads, 'longest').toFixed(0),
  m(baseLoads, 'longest').toFixed(0), m(pageLoads, 'blocking').toFixed(0),
  m(baseLoads, 'blocking').toFixed(0));
if (beforeFile) {
  console.log('   the earlier page: step 1 %s ms, longest task %s ms, total blocking time %s ms',
    m(beforeLoads, 't').toFixed(1), m(beforeLoads, 'longest').toFixed(0),
    m(beforeLoads, 'blocking').toFixed(0));
}

// ---- 3: script time during a key wait -----------------------------------------------------------

const p = await context.newPage();
await p.goto(pathToFileURL(pageFile).href);
await p.waitForFunction((t) => window.kartyasBench.shown[t] !== undefined, STEP_ONE);
const cdp = await context.newCDPSession(p);
await cdp.send('Performance.enable');
const scriptMs = async () => 1000 * (await cdp.send('Performance.getMetrics')).metrics
  .find((m) => m.name === 'ScriptDuration').value;
// The screen reader's tree settles within a second of a step; the wait after that is idle.
await p.waitForTimeout(2000);
const before = await scriptMs();
await p.waitForTimeout(5000);
const after = await scriptMs();
console.log('3. Renderer script time during a 5 s key wait, from 2 s after a step: %s ms (target 0)',
  (after - before).toFixed(1));
const keyStart = await scriptMs();
await p.keyboard.press('x');
await p.waitForTimeout(2000);
console.log('   and in the 2 s from a key press: %s ms (the step, and the screen reader\'s tree)',
  (await scriptMs() - keyStart).toFixed(1));

// ---- 4: a key press to the next step's text on the screen --------------------------------------

// The first lines of steps 3 to 22 (the key above has led to step 2), as the deal's record gives
// them.
const firstLines = Array.from({ length: 20 }, (_, i) => firstNewLine(i + 3));
const latencies = [];
const frames = [];
for (const text of firstLines) {
  await p.evaluate((t) => { window.kartyasBench.watch.push(t); }, text);
  const pressed = await p.evaluate(() => performance.now());
  await p.keyboard.press('x');
  await p.waitForFunction((t) => window.kartyasBench.shown[t] !== undefined, text);
  const shown = await p.evaluate((t) => window.kartyasBench.shown[t], text);
  latencies.push(shown - pressed);
  frames.push(await p.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame((a) => requestAnimationFrame((b) => resolve(b - a)));
  })));
}
const frame = median(frames);
const ml = median(latencies);
console.log('4. A key press to the next step\'s text on the screen, median of 20: %s ms, %s frames' +
  ' of %s ms (target <= 2 frames)', ml.toFixed(1), (ml / frame).toFixed(2), frame.toFixed(1));

await browser.close();
