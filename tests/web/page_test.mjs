// The web page in each browser engine a visitor may come with (tests/web/engines.mjs), opened
// from disk and from a local web server: the screens of the deal as the POSIX end-to-end tests
// expect them at 80x25 (from the deal's record, through tests/web/record.mjs), the key families,
// keys after a click anywhere, the end and its status line, no error or warning in the console,
// the terminal fitted to any window, what a screen reader gets, a host whose policy refuses the
// page, each error report of the probe page, and the page's code page table against the POSIX
// build's. The checks are written once; each engine runs them all, except where it lacks the
// means (touch, stack offsets).
// Usage: node page_test.mjs BUILD_WEB_DIR PATH/TO/cp852_dump [SCREENSHOT.png]
// KARTYAS_WEB_ENGINES=chromium,firefox,webkit chooses engines (default: those installed);
// KARTYAS_REQUIRE_WEB=1 makes a missing one a failure.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { ENGINES, installed } from './engines.mjs';
import { keyWaits, linesBefore, windowAt } from './record.mjs';

const [buildDir, cp852Dump, screenshot] = process.argv.slice(2);

// ---- Expectations from the deal's record ------------------------------------------------------

const windowAfter = (wait) => windowAt(wait, 25);
// The whole run takes WHOLE keys; the last step is two waits before the end.
const WHOLE = keyWaits;
const closingPage = windowAfter(WHOLE);
const endLine = (status) => `A program véget ért, kilépési kód: ${status}.`;

// ---- Assertions, as tests/check.sh counts them ----------------------------------------------

let passed = 0;
let failed = 0;
let prefix = '';
const table = {};  // engine -> group -> [passed, failed]
let group = '';
function check(name, ok, detail = '') {
  const row = (table[prefix] ||= {});
  const cell = (row[group] ||= [0, 0]);
  if (ok) {
    passed++;
    cell[0]++;
  } else {
    failed++;
    cell[1]++;
    console.log(`FAIL: ${prefix}: ${name}${detail ? '\n' + detail : ''}`);
  }
}
function equals(name, got, want) {
  const same = JSON.stringify(got) === JSON.stringify(want);
  check(name, same, same ? '' : `  expected: ${JSON.stringify(want)}\n  got:      ${JSON.stringify(got)}`);
}

// ---- A web server of the build folder, as any host would serve the page ---------------------
// /NAME serves the file; /POLICY/NAME serves it under a Content-Security-Policy.

const POLICIES = {
  // What the page needs, as the README gives it.
  needed: "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; " +
    "style-src 'unsafe-inline'; img-src data:; connect-src data:",
  // Scripts, but no WebAssembly.
  nowasm: "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'",
  // Nothing inline at all.
  self: "default-src 'self'",
};
const requests = [];
const server = createServer((req, res) => {
  const parts = new URL(req.url, 'http://host').pathname.split('/').filter((p) => p !== '');
  requests.push(req.url);
  const headers = { 'Content-Type': 'text/html; charset=utf-8' };
  if (parts.length === 2 && POLICIES[parts[0]]) headers['Content-Security-Policy'] = POLICIES[parts[0]];
  try {
    const body = readFileSync(path.join(buildDir, path.basename(parts[parts.length - 1] || '')));
    res.writeHead(200, headers);
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const fromServer = (name) => `http://127.0.0.1:${server.address().port}/${name}`;
const fromDisk = (name) => pathToFileURL(path.join(buildDir, name)).href;

// ---- Reading the page ---------------------------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const rows = (page) => page.evaluate(() => window.kartyasPage.screen());
const statusText = (page) => page.evaluate(() => document.getElementById('status').textContent);

async function until(page, fn, arg, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    try {
      if (await page.evaluate(fn, arg)) return true;
    } catch {
      // the page is still loading
    }
    await sleep(25);
  }
  return false;
}
const waitForRow = (page, y, text) => until(page, ([y, text]) =>
  window.kartyasPage !== undefined && window.kartyasPage.screen()[y - 1] === text, [y, text]);
// The whole screen as the deal's record gives it after a step: no row is named.
const waitForScreen = (page, want) => until(page, (want) => window.kartyasPage !== undefined &&
  JSON.stringify(window.kartyasPage.screen()) === JSON.stringify(want), want);
const waitForStep = (page, step) => waitForScreen(page, windowAfter(step));
async function waitForStatus(page) {
  if (!await until(page, () => document.body.hasAttribute('data-status'))) return 'none';
  return statusText(page);
}
// A key, then the step it leads to, and no further one a moment later.
async function pressAndSee(page, what, press, step) {
  await press();
  await waitForStep(page, step);
  await sleep(150);
  equals(`${what}: step ${step}`, await rows(page), windowAfter(step));
}
async function noMessages(page, what) {
  equals(`${what}: no error or warning in the console`, await page.messages(), []);
}

// ---- The checks, for one engine -------------------------------------------------------------------

async function theDealFromDisk(engine) {
  group = 'deal, keys, end';
  const page = await engine.open(fromDisk('kartyas.html'));
  check('from disk: step 1 shown', await waitForStep(page, 1));
  equals('from disk: the screen after step 1, as on a POSIX terminal', await rows(page), windowAfter(1));
  equals('the title, now in the history', await page.evaluate(() => window.kartyasPage.line(0)),
    linesBefore(1)[0]);
  check('the terminal has the focus when the page opens',
    await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')));
  equals('the line under the terminal tells what to do', await statusText(page),
    'Bármely billentyű (érintőképernyőn egy koppintás) a következő lapot osztja.');
  if (screenshot && engine.name === 'chromium') await page.screenshot(screenshot);

  await pressAndSee(page, 'a letter counts one', () => page.press('a'), 2);
  await pressAndSee(page, 'an accented letter counts one', () => page.type('é'), 3);
  await pressAndSee(page, 'Enter counts one', () => page.press('Enter'), 4);
  await pressAndSee(page, 'Esc alone counts one', () => page.press('Escape'), 5);
  await pressAndSee(page, 'F1 counts two', () => page.press('F1'), 7);
  await pressAndSee(page, 'an arrow counts two', () => page.press('ArrowUp'), 9);
  await pressAndSee(page, 'Home counts two', () => page.press('Home'), 11);
  await pressAndSee(page, 'Alt+a counts two', () => page.press('Alt+a'), 13);
  await page.type('k'.repeat(WHOLE - 2 - 13));  // typed ahead: up to the last step
  check('keys typed ahead all count: the last step', await waitForStep(page, WHOLE - 2));
  equals('the screen after the last step', await rows(page), windowAfter(WHOLE - 2));
  await page.press('k');
  await sleep(150);
  equals('the key after the last step does not show the closing page yet', await rows(page),
    windowAfter(WHOLE - 1));
  await page.press('k');
  check('the closing page after one more key', await waitForScreen(page, closingPage));
  equals('the closing page', await rows(page), closingPage);
  await sleep(300);
  check('one key short of a whole run it still waits for the last one',
    await page.evaluate(() => !document.body.hasAttribute('data-status')));
  await page.press('k');
  equals('the last key ends it with status 0', await waitForStatus(page), endLine(0));
  equals('the closing page stays', await rows(page), closingPage);
  await sleep(200);
  await noMessages(page, 'a whole run from disk');
  await page.close();
}

async function theDealFromAServer(engine) {
  group = 'deal, keys, end';
  const before = requests.length;
  const page = await engine.open(fromServer('kartyas.html'));
  check('from a server: step 1 shown', await waitForStep(page, 1));
  equals('from a server: the screen after step 1', await rows(page), windowAfter(1));
  await page.type('x'.repeat(WHOLE));
  equals('from a server: a whole run\'s keys end it with status 0', await waitForStatus(page),
    endLine(0));
  equals('from a server: the closing page stays', await rows(page), closingPage);
  await sleep(200);
  await noMessages(page, 'a whole run from a server');
  equals('from a server: the page is the only request (the icon is inside it)',
    requests.slice(before), ['/kartyas.html']);
  await page.close();
}

// Keys reach the program after a click anywhere on the page, and while something else has the
// focus.
async function keysFromAnywhere(engine) {
  group = 'keys from anywhere';
  const page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  const margin = await page.evaluate(() => {
    const r = document.getElementById('terminal').getBoundingClientRect();
    return { x: Math.max(2, r.left / 2), y: r.bottom + 40 };
  });
  await page.click(margin.x, margin.y);
  await pressAndSee(page, 'a click on the margin, then a key', () => page.press('x'), 2);
  const line = await page.evaluate(() => {
    const r = document.getElementById('status').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.click(line.x, line.y);
  await pressAndSee(page, 'a click on the status line, then a key', () => page.press('x'), 3);
  await page.evaluate(() => document.activeElement.blur());
  await pressAndSee(page, 'with the focus gone, a letter', () => page.press('y'), 4);
  await page.evaluate(() => document.activeElement.blur());
  await pressAndSee(page, 'with the focus gone, F1 counts two', () => page.press('F1'), 6);
  // Alt already held when the page got the focus (Alt+Tab into the window): the letter's event
  // comes alone, with the focus elsewhere.
  await page.evaluate(() => document.activeElement.blur());
  await pressAndSee(page, 'with the focus gone, Alt+a counts two', () => page.evaluate(() =>
    document.body.dispatchEvent(new KeyboardEvent('keydown',
      { key: 'a', code: 'KeyA', keyCode: 65, altKey: true, bubbles: true, cancelable: true }))), 8);
  await noMessages(page, 'keys from anywhere');
  await page.close();
}

// The terminal fits the window after every change: all 80 columns on the page (none past its
// left edge, none out of reach), and the cursor's row in view without scrolling.
async function anyWindow(engine) {
  group = 'any window';
  const layout = () => {
    const r = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const doc = document.documentElement;
    return {
      left: r.left + window.scrollX,
      right: r.right + window.scrollX,
      reach: Math.max(doc.scrollWidth, window.innerWidth),
      bottom: r.bottom,
      height: window.innerHeight,
    };
  };
  const cases = [
    ['a window made narrower, 1280 to 640', { width: 1280, height: 800 }, { width: 640, height: 800 }],
    ['a phone turned, 844x390 to 390x844', { width: 844, height: 390 }, { width: 390, height: 844 }],
    ['a phone in landscape, 844x390', { width: 390, height: 844 }, { width: 844, height: 390 }],
    ['a small window, 320x240', { width: 800, height: 600 }, { width: 320, height: 240 }],
    ['zoomed to 200%: 1280x800 at twice the scale', { width: 1280, height: 800 },
      { width: 640, height: 400, scale: 2 }],
  ];
  for (const [what, first, then] of cases) {
    const page = await engine.open(fromDisk('kartyas.html'), first);
    await waitForStep(page, 1);
    await page.resize(then);
    await sleep(400);
    const got = await page.evaluate(layout);
    check(`${what}: no column past the left edge`, got.left >= 0, JSON.stringify(got));
    check(`${what}: every column on the page or reachable`, got.right <= got.reach + 1,
      JSON.stringify(got));
    check(`${what}: the cursor's row in view`, got.bottom <= got.height + 1, JSON.stringify(got));
    await page.close();
  }
}

// The rows are in the accessibility tree, in Hungarian, and each step's lines arrive there.
async function screenReader(engine) {
  group = 'screen reader';
  const page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  const has = (text, lines) => lines.every((l) => text.includes(l));
  const squeeze = (s) => s.replace(/[ \u00a0]+/g, ' ');
  // What the screen shows at a wait: its rows with text.
  const want = (wait) => windowAfter(wait).filter((l) => l !== '').map((l) => squeeze(l.trim()));
  // The tree follows the screen after a moment.
  const settled = async (lines) => {
    let text = '';
    for (let i = 0; i < 40 && !has(text, lines); i++) {
      await sleep(50);
      text = squeeze(await page.accessibleText());
    }
    return text;
  };
  const first = await settled(want(1));
  check('the accessibility tree holds step 1\'s lines', has(first, want(1)), first.slice(0, 600));
  await page.press('x');
  await waitForStep(page, 2);
  const second = await settled(want(2));
  check('after a key, it holds step 2\'s lines', has(second, want(2)), second.slice(0, 600));
  equals('the terminal\'s input is labelled in Hungarian',
    await page.evaluate(() => document.querySelector('.xterm-helper-textarea').getAttribute('aria-label')),
    'A kártyás program billentyűzete');
  await page.close();
}

// A tap on a touch screen with no keyboard is one ordinary key.
async function aPhone(engine) {
  group = 'any window';
  const page = await engine.open(fromServer('kartyas.html'), { width: 390, height: 844, touch: true });
  check('on a phone: step 1 shown', await waitForStep(page, 1));
  await page.tap('#terminal');
  check('a tap deals the next card', await waitForStep(page, 2));
  await page.tap('#terminal');
  check('and so does the next tap', await waitForStep(page, 3));
  await page.close();
}

// A host whose policy refuses WebAssembly or every inline script: the visitor is told.
async function aHostThatRefuses(engine) {
  group = 'a host that refuses';
  let page = await engine.open(fromServer('nowasm/kartyas.html'));
  const told = await until(page, () => document.body.hasAttribute('data-failed'));
  const text = await statusText(page);
  check('without \'wasm-unsafe-eval\': the page says it cannot start, and why',
    told && text.startsWith('A program nem tudott elindulni:') && /WebAssembly/.test(text), text);
  await page.close();
  page = await engine.open(fromServer('self/kartyas.html'));
  await sleep(500);
  const shown = await page.evaluate(() => {
    const e = document.getElementById('nostart');
    return e !== null && e.getClientRects().length > 0 ? e.textContent.replace(/\s+/g, ' ') : '';
  });
  check('without inline scripts: the page says it cannot start, and what it needs',
    shown.includes('nem tud elindulni') && shown.includes('wasm-unsafe-eval'), shown);
  await page.close();
  page = await engine.open(fromServer('needed/kartyas.html'));
  check('under the policy the README gives: step 1 shown', await waitForStep(page, 1));
  check('under it, the notice is hidden', await page.evaluate(() =>
    document.getElementById('nostart').getClientRects().length === 0));
  await noMessages(page, 'under the policy the README gives');
  await page.close();
}

// The probe page: the code page table, and each error report with its status. Where the
// engine's stack traces give code offsets, the #range report's location is the probe's failing
// function and its back-trace names its caller, against marks the probe records itself.
async function errorReports(engine) {
  group = 'error reports';
  let page = await engine.open(fromDisk('kartyas_probe.html'));
  await waitForRow(page, 1, 'before');
  const codePage = await page.evaluate(() => {
    const out = [];
    for (let c = 0; c < 256; c++) {
      const p = Module._kartyas_probe_cp852(c);
      const bytes = Module.HEAPU8.subarray(p + 1, p + 1 + Module.HEAPU8[p]);
      out.push(Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join(''));
    }
    return out;
  });
  const posix = execFileSync(cp852Dump, { encoding: 'utf8' }).replace(/\n$/, '').split('\n');
  equals('the code page table: all 256 bytes as the POSIX build converts them', codePage, posix);
  await page.close();

  for (const [name, status] of [['range', 201], ['divide', 200], ['stack', 202], ['trap', 216]]) {
    page = await engine.open(`${fromDisk('kartyas_probe.html')}#${name}`);
    equals(`#${name}: the status line`, await waitForStatus(page), endLine(status));
    const shown = await rows(page);
    equals(`#${name}: the output before the failure stays`, shown[0], 'before');
    const first = new RegExp(`^Runtime error ${status} at \\$([0-9A-F]{8})$`).exec(shown[1]);
    check(`#${name}: the report's first line`, first !== null, `  got: ${JSON.stringify(shown[1])}`);
    if (first) equals(`#${name}: the echo line`, shown[2], `  $${first[1]}`);
    const trace = shown.slice(3).filter((row) => row !== '');
    check(`#${name}: back-trace lines only, at most 9`,
      trace.length <= 9 && trace.every((row) => /^ {2}\$[0-9A-F]{8}$/.test(row)), JSON.stringify(trace));
    const marks = await page.evaluate(() => [0, 1].map((i) => Module._kartyas_probe_mark(i)));
    if (name === 'range' && first && marks[0] !== 0) {
      // The failing call stands a few bytes after the mark in the same function.
      const near = (at, mark) => at > mark && at - mark < 64;
      const location = parseInt(first[1], 16);
      check('#range: the location is the probe\'s failing function', near(location, marks[0]),
        `  location ${location}, mark ${marks[0]}`);
      const caller = trace.length > 0 ? parseInt(trace[0].trim().slice(1), 16) : -1;
      check('#range: the back-trace starts with its caller', near(caller, marks[1]),
        `  back-trace ${JSON.stringify(trace)}, mark ${marks[1]}`);
    }
    await page.close();
  }
}

// ---- Each engine in turn ------------------------------------------------------------------------

const wanted = (process.env.KARTYAS_WEB_ENGINES || 'chromium,firefox,webkit').split(',');
const left = [];
for (const name of wanted) {
  if (!ENGINES[name]) throw new Error(`no engine ${name}`);
  if (!installed(name)) {
    left.push(name);
    continue;
  }
  prefix = name;
  const engine = await ENGINES[name].launch();
  try {
    await theDealFromDisk(engine);
    await theDealFromAServer(engine);
    await keysFromAnywhere(engine);
    await anyWindow(engine);
    if (name !== 'webkit') await aPhone(engine);
    await screenReader(engine);
    await aHostThatRefuses(engine);
    await errorReports(engine);
  } catch (e) {
    check('the engine ran every check', false, String(e && e.stack ? e.stack : e));
  } finally {
    await engine.close();
  }
}
server.close();

for (const [engine, groups] of Object.entries(table)) {
  console.log(`${engine}: ` + Object.entries(groups).map(([g, [p, f]]) => `${g} ${p}/${p + f}`).join(', '));
}
if (left.length > 0) {
  console.log(`left out, not installed: ${left.join(', ')}`);
  if (process.env.KARTYAS_REQUIRE_WEB === '1') {
    check(`every engine installed (${left.join(', ')} missing)`, false);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
