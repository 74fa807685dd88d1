// Benchmark of the web page in headless Chromium: its size by part (raw, gzip, brotli); at each
// processor speed, the time from navigation start to the first step's last line on the screen,
// the largest contentful paint, a key's time at step 1, and the start-up's longest task and total
// blocking time, each against a page that holds only the same xterm.js writing the same screens;
// the renderer's script time during a key wait, and the time from a key press to the next step's
// text on the screen.
// Needs Chromium and `make web`. Usage: node bench/web.mjs [build/web]; the environment variables
// KARTYAS_BENCH_THROTTLE, KARTYAS_BENCH_LOADS and KARTYAS_BENCH_BEFORE are described where used.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib, { brotliCompressSync, gzipSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { scriptInAscii, styleInAscii } from '../platforms/web/ascii_page.mjs';
import { firstNewLine, lastLine, linesBefore, windowAt } from '../tests/web/record.mjs';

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
// The program's script and the page's, the two scripts after the footer.
const scripts = page.slice(page.indexOf('</footer>')).split('<script>').slice(1)
  .map((s) => s.slice(0, s.indexOf('</script>')));
const programScript = scripts.join('');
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
    scripts.reduce((rest, script) => rest.replace(script, ''),
      page.replace(xtermJs, '').replace(xtermCss, '').replace(wasmText, ''))],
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
  window.kartyasBench = { shown: {}, watch: [stepOne], tasks: [], lcp: null };
  // The largest contentful paint so far: its time and what it painted.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      const el = e.element;
      // An element taken out of the page before the report is read is no longer named.
      const what = el ? el.id ? `#${el.id}` : el.className ? `.${String(el.className).split(' ')[0]}` :
        el.tagName.toLowerCase() : 'an element removed since';
      const inTerminal = el !== null && el.closest('#terminal') !== null;
      window.kartyasBench.lcp = { t: e.startTime, what: inTerminal ? `the terminal (${what})` : what };
    }
  }).observe({ type: 'largest-contentful-paint', buffered: true });
  // The main thread's long tasks (50 ms and more), from the start.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.kartyasBench.tasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  // A text counts once it is seen: in the terminal's rows, the terminal not transparent (the page
  // keeps it so until the first screen is drawn).
  const look = () => {
    const rows = document.querySelector('.xterm-rows');
    const box = document.getElementById('terminal');
    if (rows === null || (box !== null && getComputedStyle(box).opacity === '0')) return;
    const text = rows.textContent.replace(/\u00a0/g, ' ');
    const bench = window.kartyasBench;
    for (const t of bench.watch) if (!bench.shown[t] && text.includes(t)) bench.shown[t] = performance.now();
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, characterData: true,
    attributes: true, attributeFilter: ['style'] });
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
// as the deal's record gives it), and on a key the text that step 2 adds: the floor of any page
// that shows them. Like the page: all ASCII (xterm.js and the texts with every other character
// an escape), and laid out for a phone's width where there is one (the viewport meta).
const firstScreen = windowAt(1, 25).join('\r\n').replace(/(\r\n)+$/, '');
const stepTwo = '\r\n' + linesBefore(2).map((l) => l.replace(/^\f/, '\x1b[H\x1b[2J')).join('\r\n');
const asciiString = (text) => JSON.stringify(text).replace(/[\u007f-\uffff]/g,
  (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
const baselineFile = path.join(buildDir, 'bench_baseline.html');
writeFileSync(baselineFile, `<!doctype html><html lang="hu"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>xterm.js</title>
<style>${xtermCss}</style></head>
<body><div id="terminal"></div>
<script>${xtermJs}</script>
<script>
  var term = new Terminal({ cols: 80, rows: 25, scrollback: 1000, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace' });
  term.open(document.getElementById('terminal'));
  term.focus();
  term.write(${asciiString(firstScreen)});
  var next = ${asciiString(stepTwo)};
  term.onData(function () { term.write(next); next = ''; });
</script></body></html>`);
for (const [name, text] of [['the floor', readFileSync(baselineFile)]]) {
  if (/[^\x00-\x7f]/.test(text.toString('latin1'))) throw new Error(`${name}: not all ASCII`);
}

// The processor slowed down as many times as Lighthouse's mobile profile does, and not at all
// (KARTYAS_BENCH_THROTTLE: a list, "1,4" by default): a slow or loaded machine's start-up beside
// a quick one's.
const THROTTLES = (process.env.KARTYAS_BENCH_THROTTLE || '1,4').split(',').map(Number);
const STEP_TWO = firstNewLine(2);
// A load: the time to step 1's last line, the largest contentful paint, the long tasks until a
// second after step 1 (the longest, and the total blocking time: each task's time past 50 ms),
// then a key: the time from the press to step 2's first line.
async function load(file, throttle) {
  const p = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(p);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await p.goto(pathToFileURL(file).href);
  await p.waitForFunction((t) => window.kartyasBench.shown[t] !== undefined, STEP_ONE);
  const t = await p.evaluate((t) => window.kartyasBench.shown[t], STEP_ONE);
  await p.waitForTimeout(1000);
  const { tasks, lcp } = await p.evaluate(() => window.kartyasBench);
  await p.evaluate((t) => { window.kartyasBench.watch.push(t); }, STEP_TWO);
  const pressed = await p.evaluate(() => performance.now());
  await p.keyboard.press('x');
  await p.waitForFunction((t) => window.kartyasBench.shown[t] !== undefined, STEP_TWO);
  const key = await p.evaluate((t) => window.kartyasBench.shown[t], STEP_TWO) - pressed;
  await p.close();
  const longest = Math.max(0, ...tasks.map(([, d]) => d));
  const blocking = tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0);
  return { t, lcp: lcp ? lcp.t : NaN, lcpWhat: lcp ? lcp.what : 'none', key, longest, blocking };
}

// ---- 2: navigation start to step 1's last line on the screen, the largest paint, a key --------
// KARTYAS_BENCH_LOADS loads of each page at each speed (10 by default); KARTYAS_BENCH_BEFORE
// names an earlier build's kartyas.html, loaded in turn with the others so that a change is
// measured side by side.

const LOADS = Number(process.env.KARTYAS_BENCH_LOADS || 10);
const beforeFile = process.env.KARTYAS_BENCH_BEFORE;
const m = (loads, k) => median(loads.map((l) => l[k]));
const most = (loads, k) => {
  const counts = {};
  for (const l of loads) counts[l[k]] = (counts[l[k]] || 0) + 1;
  return Object.entries(counts).sort((x, y) => y[1] - x[1]).map(([w, n]) => `${w} ${n}/${loads.length}`)[0];
};
console.log(`2. Medians of ${LOADS} loads of each page, in turn: kartyas.html against xterm.js alone` +
  ' (the floor: the same screen, ASCII, the viewport meta)');
console.log('   %s %s %s %s %s %s', 'processor'.padEnd(10), 'page'.padEnd(14), 'step 1 ms'.padStart(10),
  'LCP ms'.padStart(8), 'key ms'.padStart(7), 'largest paint; longest task, blocking time');
for (const throttle of THROTTLES) {
  const pageLoads = [];
  const baseLoads = [];
  const beforeLoads = [];
  for (let i = 0; i < LOADS; i++) {  // in turn, so that each meets the same load on the machine
    pageLoads.push(await load(pageFile, throttle));
    baseLoads.push(await load(baselineFile, throttle));
    if (beforeFile) beforeLoads.push(await load(path.resolve(beforeFile), throttle));
  }
  const line = (name, loads) => console.log('   %s %s %s %s %s %s; %s ms, %s ms', `${throttle}x`.padEnd(10),
    name.padEnd(14), m(loads, 't').toFixed(1).padStart(10), m(loads, 'lcp').toFixed(1).padStart(8),
    m(loads, 'key').toFixed(1).padStart(7), most(loads, 'lcpWhat'), m(loads, 'longest').toFixed(0),
    m(loads, 'blocking').toFixed(0));
  line('kartyas.html', pageLoads);
  line('the floor', baseLoads);
  if (beforeFile) line('the earlier', beforeLoads);
  console.log('   %s ratios to the floor: step 1 %s (target <= 1.10), LCP %s, key %s', `${throttle}x`.padEnd(10),
    (m(pageLoads, 't') / m(baseLoads, 't')).toFixed(2), (m(pageLoads, 'lcp') / m(baseLoads, 'lcp')).toFixed(2),
    (m(pageLoads, 'key') / m(baseLoads, 'key')).toFixed(2));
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
