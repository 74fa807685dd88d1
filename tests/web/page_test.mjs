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
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { ENGINES, installed } from './engines.mjs';
import { keyWaits, lastLine, linesBefore, windowAt } from './record.mjs';

const [buildDir, cp852Dump, screenshot] = process.argv.slice(2);

// ---- Expectations from the deal's record ------------------------------------------------------

const windowAfter = (wait) => windowAt(wait, 25);
// The whole run takes WHOLE keys; the last step is two waits before the end.
const WHOLE = keyWaits;
const closingPage = windowAfter(WHOLE);
const endLine = (status) => `A program véget ért, kilépési kód: ${status}.`;
const HINT = 'Bármely billentyű vagy koppintás: a következő lap.';
const FRAMED_HINT = 'Kattintson vagy koppintson a terminálra, és bármely billentyű a következő ' +
  'lapot osztja.';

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
// A check an engine cannot make, said once with the reason.
const leftOut = [];
function left(engine, what) {
  leftOut.push(`${engine.name}: ${what}`);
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
    "style-src 'unsafe-inline'; img-src data:",
  // Scripts, but no WebAssembly.
  nowasm: "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'",
  // Nothing inline at all.
  self: "default-src 'self'",
  // Scripts and WebAssembly, but no inline style.
  nostyle: "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; img-src data:",
};
// Pages the test makes: /host.html, another site's page with the page in a frame; /saved.html,
// the page as "Save page as, complete" keeps it (set by the check that saves it).
const HOST = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Host</title>' +
    '</head><body><main><h1>A host</h1><label>Comment <input id="comment"></label>' +
    '<iframe id="frame" title="Kártyás program" src="/kartyas.html" width="900" height="600">' +
    '</iframe><p style="height:2000px">Long text</p></main></body></html>';
const made = { 'host.html': HOST, 'saved.html': '' };
const requests = [];
const server = createServer((req, res) => {
  const parts = new URL(req.url, 'http://host').pathname.split('/').filter((p) => p !== '');
  requests.push(req.url);
  const headers = { 'Content-Type': 'text/html; charset=utf-8' };
  if (parts.length === 2 && POLICIES[parts[0]]) headers['Content-Security-Policy'] = POLICIES[parts[0]];
  try {
    const name = path.basename(parts[parts.length - 1] || '');
    const body = made[name] ? made[name] : readFileSync(path.join(buildDir, name));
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
// The rows for screen readers, which come just after the first screen.
const readerReady = (page) => until(page, () => document.querySelector('.xterm-accessibility *') !== null);
// The line under the terminal once it says something: the hint comes just after the first screen.
async function statusSaid(page) {
  await until(page, () => document.getElementById('status').textContent !== '');
  return statusText(page);
}
// The line once the program has ended and the page has drawn it: nothing said after the end
// covers it.
async function waitForStatus(page) {
  if (!await until(page, () => document.body.hasAttribute('data-status'))) return 'none';
  await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 0)), 0));
  }));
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
  equals('the page\'s title', await page.evaluate(() => document.title), 'Kártyás program');
  equals('from disk: the screen after step 1, as on a POSIX terminal', await rows(page), windowAfter(1));
  equals('the title, now in the history', await page.evaluate(() => window.kartyasPage.line(0)),
    linesBefore(1)[0]);
  check('the terminal has the focus when the page opens',
    await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')));
  equals('the line under the terminal tells what to do', await statusSaid(page),
    'Bármely billentyű vagy koppintás: a következő lap.');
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

// Text inserted without a key press (an input method's commit, an on-screen keyboard, dictation)
// is typed once: by the terminal itself before its reader support is on (the page opening), by
// the page after.
async function textWithoutAKey(engine) {
  group = 'keys from anywhere';
  if (!engine.can.init) {
    left(engine, 'text inserted as the page opens: its driver cannot run a script before the page\'s');
    return;
  }
  const insert = (data) => {
    const input = document.querySelector('.xterm-helper-textarea');
    input.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data, bubbles: true }));
  };
  const page = await engine.open(fromDisk('kartyas.html'), {
    init: () => document.addEventListener('DOMContentLoaded', () => {
      window.readerRowsAtInsert = document.querySelectorAll('.xterm-accessibility').length;
      document.querySelector('.xterm-helper-textarea').dispatchEvent(
        new InputEvent('input', { inputType: 'insertText', data: 'x', bubbles: true }));
    }),
  });
  check('as the page opens: the text is inserted before the reader support is on',
    await until(page, () => window.readerRowsAtInsert === 0));
  await pressAndSee(page, 'text inserted as the page opens, once', async () => {}, 2);
  await readerReady(page);
  await pressAndSee(page, 'text inserted once the reader support is on, once',
    () => page.evaluate(insert, 'y'), 3);
  await page.close();
}

// The browser's own keys, as the browser would see them on any page: print, back and forward,
// reload, find, zoom, a new or closed tab or window, the address bar, full screen, the developer
// tools, and Command on a Mac. The page neither cancels them nor deals for them, with the focus
// in the terminal or anywhere else. (Synthetic events reach only the page's handlers; the
// browser's own handlers get real key events, in browser_keys.mjs.)
const BROWSERS_KEYS = [
  ['Ctrl+P', 'p', 80, { ctrlKey: true }], ['Alt+Left', 'ArrowLeft', 37, { altKey: true }],
  ['Alt+Right', 'ArrowRight', 39, { altKey: true }], ['Alt+Home', 'Home', 36, { altKey: true }],
  ['F5', 'F5', 116, {}], ['Ctrl+R', 'r', 82, { ctrlKey: true }],
  ['Ctrl+Shift+R', 'R', 82, { ctrlKey: true, shiftKey: true }], ['Ctrl+F', 'f', 70, { ctrlKey: true }],
  ['F3', 'F3', 114, {}], ['Ctrl+G', 'g', 71, { ctrlKey: true }], ['Ctrl+=', '=', 187, { ctrlKey: true }],
  ['Ctrl++', '+', 187, { ctrlKey: true, shiftKey: true }], ['Ctrl+-', '-', 189, { ctrlKey: true }],
  ['Ctrl+0', '0', 48, { ctrlKey: true }], ['Ctrl+T', 't', 84, { ctrlKey: true }],
  ['Ctrl+W', 'w', 87, { ctrlKey: true }], ['Ctrl+N', 'n', 78, { ctrlKey: true }],
  ['Ctrl+F4', 'F4', 115, { ctrlKey: true }], ['Ctrl+Tab', 'Tab', 9, { ctrlKey: true }],
  ['Ctrl+PageDown', 'PageDown', 34, { ctrlKey: true }], ['Ctrl+PageUp', 'PageUp', 33, { ctrlKey: true }],
  ['Ctrl+L', 'l', 76, { ctrlKey: true }], ['Alt+D', 'd', 68, { altKey: true }], ['F6', 'F6', 117, {}],
  ['F11', 'F11', 122, {}], ['F12', 'F12', 123, {}],
  ['Ctrl+Shift+I', 'I', 73, { ctrlKey: true, shiftKey: true }],
  ['Ctrl+Shift+J', 'J', 74, { ctrlKey: true, shiftKey: true }],
  ['Ctrl+Shift+C', 'C', 67, { ctrlKey: true, shiftKey: true }],
  ['Ctrl+Shift+K', 'K', 75, { ctrlKey: true, shiftKey: true }],
  ['Command+Q', 'q', 81, { metaKey: true }], ['Command+Left', 'ArrowLeft', 37, { metaKey: true }],
];
async function browsersOwnKeys(engine) {
  group = 'keys from anywhere';
  const page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  const taken = await page.evaluate((table) => {
    const input = document.querySelector('.xterm-helper-textarea');
    const out = [];
    for (const [name, key, keyCode, mods] of table) {
      for (const [where, target] of [['terminal', input], ['page', document.body]]) {
        if (where === 'terminal') input.focus(); else document.activeElement.blur();
        const ev = new KeyboardEvent('keydown',
          { key, keyCode, bubbles: true, cancelable: true, ...mods });
        Object.defineProperty(ev, 'keyCode', { value: keyCode });
        if (!target.dispatchEvent(ev)) out.push(`${name} cancelled (${where})`);
        if (window.kartyasPage.program().kartyas.keysWaiting() > 0) out.push(`${name} typed (${where})`);
      }
    }
    return out;
  }, BROWSERS_KEYS);
  equals('the browser\'s own keys are neither cancelled nor typed', taken, []);
  await sleep(300);
  equals('and they deal nothing', await rows(page), windowAfter(1));
  await pressAndSee(page, 'a plain key after them', () => page.press('x'), 2);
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

// What a screen reader says: each page and each step once, as lines, in order, when the program
// waits; the terminal's own announcement of every character silenced; the hint as the keyboard
// input's description.
async function announcements(engine) {
  group = 'screen reader';
  const page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  const announced = () => page.evaluate(() =>
    Array.from(document.querySelectorAll('#announce > p'), (p) => p.textContent));
  const said = (wait) => linesBefore(wait).map((l) => l.replace(/^\f/, '').replace(/ +$/, ''))
    .filter((l) => l !== '');
  const settle = async (wait) => {
    for (let i = 0; i < 40 && JSON.stringify(await announced()) !== JSON.stringify(said(wait)); i++) {
      await sleep(50);
    }
  };
  await settle(1);
  equals('the opening page and step 1 announced as lines, once, in order', await announced(), said(1));
  await page.press('x');
  await waitForStep(page, 2);
  await settle(2);
  equals('after a key, step 2\'s lines, once, in order', await announced(), said(2));
  // A new page is said from its top, whatever the page before it left.
  for (let wait = 2; wait < WHOLE; wait++) await page.press('x');
  await waitForScreen(page, closingPage);
  await settle(WHOLE);
  equals('the closing page announced as its lines, once', await announced(), said(WHOLE));
  check('the terminal\'s own announcements are off', await page.evaluate(() =>
    Array.from(document.querySelectorAll('#terminal [aria-live]')).every((e) =>
      e.getAttribute('aria-live') === 'off')));
  equals('the keyboard input is described by the hint', await page.evaluate(() => {
    const input = document.querySelector('.xterm-helper-textarea');
    const by = document.getElementById(input.getAttribute('aria-describedby'));
    return by ? by.textContent : '';
  }), HINT);
  const description = await page.description('textbox', 'A kártyás program billentyűzete');
  if (description !== null) {
    equals('the accessibility tree gives the keyboard input the hint as its description',
      description, HINT);
  }
  await page.close();
}

// Browser zoom makes the text bigger (WCAG 1.4.4): at 200 % about twice as many device pixels,
// at 300 % three times; where 80 columns no longer fit, the page scrolls, with the cursor's row
// in view. A zoom is emulated as a CSS viewport shrunk by the zoom with as many device pixels
// to a CSS pixel; WebDriver classic cannot set the device pixels (WebKit).
async function zoom(engine) {
  group = 'any window';
  if (engine.name === 'webkit') {
    left(engine, 'zoom: WebDriver classic cannot emulate device pixels');
    return;
  }
  const sizes = {};
  for (const scale of [1, 2, 3]) {
    const page = await engine.open(fromDisk('kartyas.html'),
      { width: Math.round(1280 / scale), height: Math.round(720 / scale), scale });
    await waitForStep(page, 1);
    await sleep(300);
    const got = await page.evaluate(() => {
      const rows = document.querySelector('#terminal .xterm-rows');
      const cursor = rows.children[rows.children.length - 1].getBoundingClientRect();
      return { px: parseFloat(getComputedStyle(rows).fontSize) * window.devicePixelRatio,
        cursorBottom: cursor.bottom, height: window.innerHeight };
    });
    sizes[scale] = got.px;
    check(`at ${scale * 100} %: the cursor's row in view`, got.cursorBottom <= got.height + 1,
      JSON.stringify(got));
    await page.close();
  }
  check('at 200 %, the text about twice its size at 100 %', sizes[2] >= 1.8 * sizes[1],
    JSON.stringify(sizes));
  check('at 300 %, about three times', sizes[3] >= 2.7 * sizes[1], JSON.stringify(sizes));
}

// Forced colours (Windows' high contrast themes): the cursor drawn in the system's text colour,
// and the rows kept for screen readers never painted over the terminal's.
async function highContrast(engine) {
  group = 'contrast, print';
  if (!engine.can.media) {
    left(engine, 'forced colours: its driver cannot emulate them');
    return;
  }
  const page = await engine.open(fromDisk('kartyas.html'), { media: { forcedColors: 'active' } });
  await waitForStep(page, 1);
  await readerReady(page);
  const got = await page.evaluate(() => {
    const cursor = document.querySelector('#terminal .xterm-cursor');
    return {
      forced: matchMedia('(forced-colors: active)').matches,
      cursor: cursor ? getComputedStyle(cursor).backgroundColor : 'none',
      canvas: getComputedStyle(document.body).backgroundColor,
      readerRows: Array.from(document.querySelectorAll('#terminal .xterm-accessibility *'),
        (e) => getComputedStyle(e).color),
    };
  });
  check('forced colours are in force', got.forced);
  check('the cursor has a colour of its own, not the page\'s background (Canvas)',
    got.cursor !== 'none' && got.cursor !== 'rgba(0, 0, 0, 0)' && got.cursor !== got.canvas,
    JSON.stringify(got));
  check('the rows for screen readers are not painted',
    got.readerRows.length > 0 && got.readerRows.every((c) => c === 'rgba(0, 0, 0, 0)'),
    JSON.stringify(got.readerRows.slice(0, 3)));
  await page.close();
}

// Printed: dark text on white, the terminal's rows once, nothing else.
async function printed(engine) {
  group = 'contrast, print';
  if (!engine.can.media) {
    left(engine, 'print: its driver cannot emulate the print medium');
    return;
  }
  const page = await engine.open(fromDisk('kartyas.html'), { media: { media: 'print' } });
  await waitForStep(page, 1);
  await readerReady(page);
  const got = await page.evaluate(() => {
    const shown = (sel) => Array.from(document.querySelectorAll(sel))
      .some((e) => e.getClientRects().length > 0);
    return {
      row: getComputedStyle(document.querySelector('#terminal .xterm-rows > div')).color,
      background: getComputedStyle(document.body).backgroundColor,
      others: ['#status', '#version', '#announce', '#terminal .xterm-accessibility']
        .filter(shown),
    };
  });
  equals('printed rows are black', got.row, 'rgb(0, 0, 0)');
  equals('on white', got.background, 'rgb(255, 255, 255)');
  equals('nothing but the terminal\'s rows is printed', got.others, []);
  const pdf = path.join(buildDir, `print-${engine.name}.pdf`);
  if (await page.pdf(pdf) !== null && existsSync('/usr/bin/pdftotext')) {
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const count = (lines, line) => lines.filter((l) => l.trim() === line.trim()).length;
    const rowsShown = windowAfter(1).filter((l) => l.trim() !== '');
    const printedLines = text.split('\n');
    const wrong = [...new Set(rowsShown)].filter((l) => count(printedLines, l) !== count(rowsShown, l));
    equals('the printed text holds each row of the screen as often as the screen does', wrong, []);
  }
  await page.close();
}

// Chromium's automatic dark mode for pages darkens light backgrounds: the block cursor, the one
// sign that the program waits, stays bright (it fell to 18 of 255 as a white background).
async function automaticDarkMode(engine) {
  group = 'contrast, print';
  if (engine.name !== 'chromium') {
    left(engine, 'automatic dark mode for pages: Chromium\'s own');
    return;
  }
  const dark = await ENGINES.chromium.launch({ args: ['--enable-features=WebContentsForceDark'] });
  try {
    for (const [what, view] of [['with a mouse', {}], ['on a phone', { width: 390, height: 844, touch: true }]]) {
      const page = await dark.open(fromDisk('kartyas.html'), view);
      await until(page, () => window.kartyasPage !== undefined &&
        window.kartyasPage.screen().some((row) => row.startsWith('Legrosszabb')));
      await sleep(300);
      const at = await page.evaluate(() => {
        const r = document.querySelector('#terminal .xterm-cursor').getBoundingClientRect();
        return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
      });
      const colour = await page.pixel(at.x, at.y);
      check(`automatic dark mode, ${what}: the waiting cursor still bright`,
        Math.min(...colour) >= 192, JSON.stringify(colour));
      await page.close();
    }
  } finally {
    await dark.close();
  }
}

// In another site's frame the page takes no focus when it loads: the host's comment box gets its
// typing, Space scrolls the host; a click on the terminal, and the keys are the program's.
async function embedded(engine) {
  group = 'keys from anywhere';
  const frameAt = (page, wait) => until(page, (want) => {
    const w = document.getElementById('frame').contentWindow;
    return w.kartyasPage !== undefined && JSON.stringify(w.kartyasPage.screen()) === JSON.stringify(want);
  }, windowAt(wait, 25));
  // The host's comment box has the focus before the frame has loaded.
  made['host.html'] = HOST.replace('<input id="comment">', '<input id="comment" autofocus>');
  let page = await engine.open(fromServer('host.html'));
  check('in a frame: step 1 shown', await frameAt(page, 1));
  await sleep(300);
  check('in a frame: the page took no focus from its host',
    await page.evaluate(() => document.activeElement.id === 'comment'));
  await page.type('abc');
  equals('the host\'s comment box gets what is typed', await page.evaluate(() =>
    document.getElementById('comment').value), 'abc');
  check('and the frame deals nothing', await frameAt(page, 1));
  await page.close();
  // Nothing of the host's has the focus: Space is the host's, to scroll it.
  made['host.html'] = HOST;
  page = await engine.open(fromServer('host.html'));
  await frameAt(page, 1);
  await sleep(300);
  await page.press(' ');
  await sleep(300);
  check('Space scrolls the host', await page.evaluate(() => window.scrollY > 0));
  check('and deals nothing', await frameAt(page, 1));
  const at = await page.evaluate(() => {
    window.scrollTo(0, 0);
    const r = document.getElementById('frame').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + 100 };
  });
  await page.click(at.x, at.y);
  await page.press('x');
  check('a click on the terminal, then a key: step 2', await frameAt(page, 2));
  await page.close();
}

// What a visitor is told when the page cannot run: each case named for what it is, and nothing
// in the console.
async function messagesThatSayWhy(engine) {
  group = 'a host that refuses';
  if (engine.can.javaScript) {
    const page = await engine.open(fromDisk('kartyas.html'), { javaScript: false });
    await sleep(300);
    const text = await page.evaluate(() => document.body.innerText);
    check('JavaScript off: the page says it needs JavaScript, and nothing of a server\'s policy',
      text.includes('JavaScriptet igényel') && !text.includes('Content-Security-Policy'), text);
    await page.close();
  } else {
    left(engine, 'JavaScript off: its driver cannot turn scripts off');
  }
  let page = await engine.open(fromServer('nostyle/kartyas.html'));
  check('scripts allowed, inline styles refused: the program runs', await waitForStep(page, 1));
  const said = await statusSaid(page);
  check('and the line says the styles are refused', said.startsWith('A kiszolgáló nem engedi az oldal stílusait'), said);
  check('and no notice says the scripts are refused', await page.evaluate(() =>
    document.getElementById('nostart').getClientRects().length === 0));
  await page.close();
  if (engine.can.init) {
    page = await engine.open(fromDisk('kartyas.html'), { init: () => { delete window.WebAssembly; } });
    const told = await until(page, () => document.body.hasAttribute('data-failed'));
    equals('without WebAssembly: said in Hungarian alone', told ? await statusText(page) : '',
      'A program nem tudott elindulni: ez a böngésző nem futtat WebAssembly-kódot.');
    await sleep(300);
    await noMessages(page, 'without WebAssembly');
    await page.close();
  } else {
    left(engine, 'WebAssembly missing: its driver cannot run a script before the page\'s');
  }
}

// The program's module is mostly compiled before the page's scripts have run, and the program
// starts at once; on a slow machine it is compiled later, and the program starts then.
async function aLateModule(engine) {
  group = 'deal, keys, end';
  if (!engine.can.init) {
    left(engine, 'a module compiled late: its driver cannot run a script before the page\'s');
    return;
  }
  const page = await engine.open(fromDisk('kartyas.html'), {
    init: () => Object.defineProperty(window, 'kartyasModule', { get: () => undefined, set: () => {} }),
  });
  check('a module compiled after the page\'s scripts: step 1 shown', await waitForStep(page, 1));
  await pressAndSee(page, 'a module compiled after the page\'s scripts, then a key', () => page.press('x'), 2);
  await noMessages(page, 'a module compiled after the page\'s scripts');
  await page.close();
}

// The terminal and the footer are never shown without the first screen: not empty, nor half
// written, nor before the hint under it; also where the module is compiled after the page's scripts have run (a slow
// machine). What each frame painted is read after it, in a task of its own.
async function theFirstPaint(engine) {
  group = 'deal, keys, end';
  if (!engine.can.init) {
    left(engine, 'the first paint: its driver cannot run a script before the page\'s');
    return;
  }
  // Each frame in which the terminal or the footer is seen: the first screen, the hint under
  // it, the terminal and the footer seen.
  const watch = (last) => {
    window.kartyasFrames = [];
    const look = () => {
      const box = document.getElementById('terminal');
      const rows = box && box.querySelector('.xterm-rows');
      const footer = document.getElementById('version');
      const terminalSeen = rows !== null && getComputedStyle(box).opacity !== '0';
      const footerSeen = footer !== null && getComputedStyle(footer).visibility !== 'hidden';
      if (terminalSeen || footerSeen) {
        const text = rows ? rows.textContent.replace(/\u00a0/g, ' ') : '';
        window.kartyasFrames.push([text.includes(last),
          document.getElementById('status').textContent !== '', terminalSeen, footerSeen]);
      }
      if (window.kartyasFrames.length < 20) requestAnimationFrame(() => setTimeout(look, 0));
    };
    requestAnimationFrame(() => setTimeout(look, 0));
  };
  const late = () => Object.defineProperty(window, 'kartyasModule', { get: () => undefined, set: () => {} });
  for (const [what, init] of [['as the page opens', ''], ['with the module compiled late', late]]) {
    const page = await engine.open(fromDisk('kartyas.html'), {
      init: `(${watch})(${JSON.stringify(lastLine(1))});${init ? `(${init})();` : ''}`,
    });
    await waitForStep(page, 1);
    await until(page, () => window.kartyasFrames.length >= 20);
    const frames = await page.evaluate(() => window.kartyasFrames);
    check(`${what}: the terminal shown`, frames.length > 0);
    check(`${what}: the page never seen without the first screen and the hint under it`,
      frames.every((f) => f.every((seen) => seen)), JSON.stringify(frames.slice(0, 5)));
    await page.close();
  }
}

// A page saved with "Save page as, complete" (its document as it stands) opens with one fresh
// terminal; a pen's tap is a key as a finger's is; once the program has ended, keys are no
// longer kept.
// The page's largest paint is the terminal, not the line under it: on phones held either way,
// where the engine lays a page out as a phone's (a coarse pointer), and with a mouse. Read from
// the engine's own reports of its largest paint, where it makes them, once the first screen and
// the hint are drawn; which element is largest is a matter of sizes, not of time.
async function theLargestPaint(engine) {
  group = 'deal, keys, end';
  // Each report read as it comes. A report names no element where the element has left the
  // page since (the reader support draws the terminal's rows anew just after the first screen):
  // the hint and the footer never leave it, so such an element was a row of the terminal.
  const watch = () => {
    if (!PerformanceObserver.supportedEntryTypes.includes('largest-contentful-paint')) return;
    window.kartyasLargest = [false, 'none'];
    new PerformanceObserver((list) => {
      const e = list.getEntries().pop();
      window.kartyasLargest = e.element ? [e.element.closest('#terminal') !== null,
        `${e.element.tagName}#${e.element.id}: ${e.element.textContent.slice(0, 30)}`] :
        [true, `an element since drawn anew, ${e.size} square pixels`];
    }).observe({ type: 'largest-contentful-paint', buffered: true });
  };
  const largest = () => window.kartyasLargest || null;
  const views = [[1280, 720, false], [412, 823, true], [360, 800, true], [320, 568, true],
    [390, 844, true], [844, 390, true]];
  if (!engine.can.init) {
    left(engine, 'the largest paint: its driver cannot run a script before the page\'s');
    return;
  }
  for (const [w, h, touch] of views) {
    const page = await engine.open(fromDisk('kartyas.html'), { width: w, height: h, touch, init: watch });
    await statusSaid(page);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
    const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    // An engine may report a paint some time after it (Firefox).
    if (coarse === touch) await until(page, () => window.kartyasLargest && window.kartyasLargest[0]);
    const got = coarse === touch ? await page.evaluate(largest) : null;
    await page.close();
    if (got === null) {
      left(engine, `the largest paint at ${w}x${h}: ${coarse === touch ? 'the engine does not report it' :
        'its driver gives no coarse pointer'}`);
      continue;
    }
    check(`${w}x${h}${touch ? ', a touch screen' : ''}: the page's largest paint is the terminal`, got[0], got[1]);
  }
}

async function savedPenAndEnd(engine) {
  group = 'deal, keys, end';
  let page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  made['saved.html'] = await page.evaluate(() => '<!doctype html>\n' + document.documentElement.outerHTML);
  await page.close();
  page = await engine.open(fromServer('saved.html'));
  check('a saved page: step 1 shown', await waitForStep(page, 1));
  await readerReady(page);
  equals('a saved page: one terminal, one keyboard input, one announcement', await page.evaluate(() =>
    ['.xterm', '.xterm-helper-textarea', '.xterm-accessibility', '#announce']
      .map((sel) => document.querySelectorAll(sel).length)), [1, 1, 1, 1]);
  await page.evaluate(() => {
    const terminal = document.getElementById('terminal');
    for (const type of ['pointerdown', 'pointerup']) {
      terminal.dispatchEvent(new PointerEvent(type, { pointerType: 'pen', bubbles: true }));
    }
  });
  check('a pen\'s tap deals the next card', await waitForStep(page, 2));
  await page.type('k'.repeat(WHOLE - 1));
  equals('the rest of a whole run ends it', await waitForStatus(page), endLine(0));
  await page.type('k'.repeat(200));
  await sleep(300);
  equals('keys after the end are not kept', await page.evaluate(() => window.kartyasPage.program().kartyas.keysWaiting()), 0);
  await page.close();
}

// Once a run has ended, Enter or the button under the status line starts a new one in place,
// as a new process would: from its first screen, the same deal, on a terminal made new, with no
// key typed after the end, a new instance of the module and its memory, the module compiled
// once. An Enter held down from the run before, or any other key, starts nothing.
const countCompiles = () => {
  const compile = WebAssembly.compile;
  window.compiles = 0;
  WebAssembly.compile = function () {
    window.compiles++;
    return compile.apply(this, arguments);
  };
};
async function dealingAgain(engine) {
  group = 'deal again';
  const page = await engine.open(fromDisk('kartyas.html'), { init: engine.can.init ? countCompiles : null });
  const offered = () => page.evaluate(() => {
    const again = document.getElementById('again');
    return !again.hidden && again.getBoundingClientRect().height > 0;
  });
  const fresh = () => page.evaluate(() => [document.getElementById('status').textContent,
    document.body.hasAttribute('data-status'), document.getElementById('again').hidden,
    document.activeElement.classList.contains('xterm-helper-textarea')]);
  const announced = () => page.evaluate(() =>
    Array.from(document.querySelectorAll('#announce > p'), (p) => p.textContent));
  const said = linesBefore(1).map((l) => l.replace(/^\f/, '').replace(/ +$/, '')).filter((l) => l !== '');
  const wholeRun = async (what) => {
    await page.type('x'.repeat(WHOLE - 1));
    equals(`${what}: a whole run ends it with status 0`, await waitForStatus(page), endLine(0));
    equals(`${what}: the closing page`, await rows(page), closingPage);
    check(`${what}: once it has ended, a new deal is offered`, await offered());
  };

  // Every line the terminal holds, its history as well as its screen.
  const history = () => page.evaluate(() =>
    Array.from({ length: 1100 }, (_, y) => window.kartyasPage.line(y)).join('\n').trimEnd());
  check('step 1 shown', await waitForStep(page, 1));
  const opened = await history();
  check('no new deal is offered during a run', !await offered());
  await pressAndSee(page, 'Enter during a run deals the next card', () => page.press('Enter'), 2);
  await wholeRun('the first run');
  await page.evaluate(() => { window.firstRun = window.kartyasPage.program(); });
  await page.evaluate(() => document.querySelector('.xterm-helper-textarea').dispatchEvent(
    new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 13, repeat: true,
      bubbles: true, cancelable: true })));
  await page.type('kkk');
  await sleep(300);
  equals('an Enter held down from the run, and other keys, start nothing', [await rows(page),
    await page.evaluate(() => document.body.getAttribute('data-status'))], [closingPage, '0']);

  await page.press('Enter');
  check('Enter: a new run from its first screen, no key typed after the end kept for it',
    await waitForStep(page, 1));
  await sleep(150);
  equals('the new run waits at step 1', await rows(page), windowAfter(1));
  equals('the new run\'s terminal holds what a page just opened holds: nothing of the run before',
    await history(), opened);
  await statusSaid(page);
  equals('the new run: the hint, no end, no button, the keys to the terminal', await fresh(),
    [HINT, false, true, true]);
  check('the new run has a new instance of the module, with memory of its own', await page.evaluate(() =>
    window.kartyasPage.program() !== window.firstRun &&
    window.kartyasPage.program().HEAPU8.buffer !== window.firstRun.HEAPU8.buffer));
  if (engine.can.init) equals('the module was compiled once', await page.evaluate(() => window.compiles), 1);
  for (let i = 0; i < 40 && JSON.stringify(await announced()) !== JSON.stringify(said); i++) await sleep(50);
  equals('the new run\'s opening page and step 1 announced again', await announced(), said);
  await pressAndSee(page, 'the new run deals the same cards', () => page.press('x'), 2);
  await wholeRun('the new run');

  const at = await page.evaluate(() => {
    const r = document.getElementById('again').getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
  await page.click(at[0], at[1]);
  check('the button: a new run from its first screen', await waitForStep(page, 1));
  await statusSaid(page);
  equals('after the button: the hint, no end, no button, the keys to the terminal', await fresh(),
    [HINT, false, true, true]);
  await pressAndSee(page, 'after the button, a key deals the next card', () => page.press('x'), 2);
  await noMessages(page, 'runs dealt again');
  await page.close();
}

// axe-core's every rule, best practices included: no violation.
const AXE = readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..',
  'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function accessibilityRules(engine) {
  group = 'screen reader';
  const page = await engine.open(fromDisk('kartyas.html'));
  await waitForStep(page, 1);
  await readerReady(page);
  await page.evaluate((src) => {
    const s = document.createElement('script');
    s.textContent = src;
    document.head.appendChild(s);
  }, AXE);
  const violations = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] })
    .then((r) => r.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length}`)));
  equals(`axe-core ${AXE.match(/axe v([0-9.]+)/)[1]}: no violation, best practices included`,
    violations, []);
  await page.close();
}

// On a phone the terminal is made for the screen: the program's widest line is 47 columns, so a
// narrow one gets 47 to 80 columns in a legible font (12 pixels or more) and as
// many rows as fill it. A tap anywhere on the page, the terminal, the line under it or the empty
// space below, is one ordinary key.
async function aPhone(engine) {
  group = 'any window';
  const page = await engine.open(fromServer('kartyas.html'), { width: 390, height: 844, touch: true });
  await until(page, () => window.kartyasPage !== undefined);
  const size = await page.evaluate(() => window.kartyasPage.size());
  const at = (step) => windowAt(step, size.rows);
  check('on a phone: step 1 shown', await waitForScreen(page, at(1)), JSON.stringify(size));
  if (await page.evaluate(() => matchMedia('(pointer: coarse)').matches)) {
    check('on a phone: 47 to 80 columns in a font of 12 pixels or more',
      size.columns >= 47 && size.columns <= 80 && size.font >= 12, JSON.stringify(size));
    const layout = await page.evaluate(() => {
      const r = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
      const doc = document.documentElement;
      return { left: r.left, right: r.right, height: r.height, width: doc.clientWidth,
        room: doc.clientHeight };
    });
    check('every column on the screen, none past either edge',
      layout.left >= 0 && layout.right <= layout.width, JSON.stringify(layout));
    check('its rows fill the screen: more than four fifths of its height',
      layout.height > layout.room * 0.8 && layout.height <= layout.room, JSON.stringify(layout));
  } else {
    left(engine, 'a phone\'s terminal size: its driver gives touch events but no coarse pointer');
  }
  await page.tap('#terminal');
  check('a tap on the terminal deals the next card', await waitForScreen(page, at(2)));
  await page.tap('#status');
  check('a tap on the line under it deals the next', await waitForScreen(page, at(3)));
  await page.tap('#version');
  check('and a tap on the space below that the next', await waitForScreen(page, at(4)));
  await page.close();
}

// A phone held any way: the text stays legible (12 pixels or more wherever the program's widest
// line, 47 columns, fits in that: 360 pixels wide and up) as the phone is turned either way and
// as an on-screen keyboard takes half the height; the widest line is on the screen, and so is the
// latest step, the page scrolling to the cursor's row where the rows no longer fit. At the start
// the rows fill the screen in the font used, and a landscape phone uses its width.
const WIDEST = 47;
async function phonesHeldAnyWay(engine) {
  group = 'any window';
  const measure = (widest) => {
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const size = window.kartyasPage.size();
    const doc = document.documentElement;
    return {
      font: size.font, columns: size.columns, rows: size.rows,
      widestRight: Math.round(screen.left + screen.width / size.columns * widest),
      left: Math.round(screen.left), right: Math.round(screen.right),
      width: doc.clientWidth, height: doc.clientHeight, rowHeight: screen.height / size.rows,
      // The screen's height left blank below the page's last line.
      blank: Math.round(doc.clientHeight -
        document.getElementById('version').getBoundingClientRect().bottom),
    };
  };
  // The cursor's row within what the visitor sees of the page.
  const cursorShown = () => {
    const rows = document.querySelector('#terminal .xterm-rows');
    const r = rows.children[window.kartyasPage.cursor()].getBoundingClientRect();
    const view = window.visualViewport;
    return r.top >= view.offsetTop - 1 && r.bottom <= view.offsetTop + view.height + 1;
  };
  const phones = [[390, 844], [360, 800], [412, 915], [320, 568], [768, 1024]];
  for (const [narrow, long] of phones) {
    for (const [w, h] of [[narrow, long], [long, narrow]]) {
      const what = `${w}x${h}`;
      const page = await engine.open(fromDisk('kartyas.html'), { width: w, height: h, touch: true });
      await until(page, () => window.kartyasPage !== undefined);
      if (!await page.evaluate(() => matchMedia('(pointer: coarse)').matches)) {
        left(engine, 'a phone held any way: its driver gives touch events but no coarse pointer');
        await page.close();
        return;
      }
      const size = await page.evaluate(() => window.kartyasPage.size());
      const at = (step) => windowAt(step, size.rows);
      check(`${what}: step 1 shown`, await waitForScreen(page, at(1)));
      const start = await page.evaluate(measure, WIDEST);
      check(`${what}: every column on the screen`, start.left >= 0 && start.right <= start.width,
        JSON.stringify(start));
      if (w >= 360) check(`${what}: 12 pixels or more`, start.font >= 12, JSON.stringify(start));
      if (start.rows > 25) {
        check(`${what}: as many rows as fill the screen in that font`,
          Math.abs(start.blank) < start.rowHeight * 2, JSON.stringify(start));
      }
      if (w > h) {
        check(`${what}: the width used, 80 columns or nine tenths of it`,
          start.columns === 80 || start.right - start.left > start.width * 0.9, JSON.stringify(start));
      }
      for (const [posture, view, step] of [
        ['turned', { width: h, height: w }, 2],
        ['turned back', { width: w, height: h }, 3],
        ['with a keyboard up', { width: w, height: Math.round(h * 0.5) }, 4],
        ['the keyboard down', { width: w, height: h }, 5],
      ]) {
        await page.resize(view);
        await until(page, () => new Promise((resolve) =>
          requestAnimationFrame(() => setTimeout(() => resolve(true), 50))));
        await page.press('x');
        check(`${what} ${posture}: the next step shown`, await waitForScreen(page, at(step)));
        // The cursor's row is brought into view once the step is drawn.
        const cursorInView = await until(page, cursorShown);
        const got = await page.evaluate(measure, WIDEST);
        if (view.width >= 360) {
          check(`${what} ${posture}: 12 pixels or more`, got.font >= 12, JSON.stringify(got));
        }
        check(`${what} ${posture}: the widest line on the screen`,
          got.left >= 0 && got.widestRight <= got.width + 1, JSON.stringify(got));
        check(`${what} ${posture}: the latest step's cursor row in view`, cursorInView,
          JSON.stringify(got));
      }
      await page.close();
    }
  }
}

// Touches on a phone: one step a tap however many fingers; a pinch and a swipe deal nothing;
// quick taps are no double click, and select nothing.
async function touches(engine) {
  group = 'keys from anywhere';
  if (!engine.can.gestures) {
    left(engine, 'touch gestures: its driver cannot make them');
    return;
  }
  const page = await engine.open(fromDisk('kartyas.html'), { width: 390, height: 844, touch: true });
  await until(page, () => window.kartyasPage !== undefined);
  const size = await page.evaluate(() => window.kartyasPage.size());
  const at = (step) => windowAt(step, size.rows);
  check('a phone: step 1 shown', await waitForScreen(page, at(1)));
  // Whatever the page does with a touch is done once the frame after it is drawn.
  const settle = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
    setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 50)), 0))));
  await page.touch([[100, 300], [200, 300]]);
  check('a tap with two fingers deals one step', await waitForScreen(page, at(2)));
  await settle();
  equals('and no more', await rows(page), at(2));
  await page.pinch(200, 400, 2);
  await settle();
  equals('a pinch deals nothing', await rows(page), at(2));
  await page.swipe(200, 600, -200);
  await settle();
  equals('a swipe deals nothing', await rows(page), at(2));
  await page.touch([[150, 300], [200, 300], [250, 300]]);
  check('a tap with three fingers deals one step', await waitForScreen(page, at(3)));
  await page.tap('#terminal');
  await page.tap('#terminal');
  check('two quick taps deal two steps', await waitForScreen(page, at(5)));
  await settle();
  equals('and select nothing, in the page or the terminal', await page.evaluate(() =>
    [window.getSelection().toString(), document.querySelectorAll('#terminal .xterm-selection *').length]),
  ['', 0]);
  // At the end, a tap on the terminal is no new run (one tap too many would start one); a tap on
  // the button is.
  for (let step = 5; step <= WHOLE; step++) await page.tap('#terminal');
  equals('a phone: taps to the end end it', await waitForStatus(page), endLine(0));
  await page.tap('#terminal');
  await settle();
  equals('a tap on the terminal after the end starts nothing', await rows(page), at(WHOLE));
  await page.tap('#again');
  check('a tap on the button: a new run from its first screen', await waitForScreen(page, at(1)));
  await settle();
  equals('and no step dealt by the tap', await rows(page), at(1));
  await page.close();
}

// Loaded in a frame that is not shown (a closed tab panel or dialog), then shown: the page runs
// as in any frame and says the ordinary words for one, not that the host refuses its styles.
async function aHiddenFrame(engine) {
  group = 'keys from anywhere';
  made['host.html'] = HOST.replace('<iframe id="frame"', '<iframe id="frame" style="display:none"');
  const page = await engine.open(fromServer('host.html'));
  await sleep(1500);
  await page.evaluate(() => { document.getElementById('frame').style.display = ''; });
  const frameAt = (wait) => until(page, (want) => {
    const w = document.getElementById('frame').contentWindow;
    return w.kartyasPage !== undefined && JSON.stringify(w.kartyasPage.screen()) === JSON.stringify(want);
  }, windowAt(wait, 25));
  check('in a frame shown after it loaded: step 1', await frameAt(1));
  await until(page, () => document.getElementById('frame').contentDocument
    .getElementById('status').textContent !== '');
  const said = await page.evaluate(() => {
    const d = document.getElementById('frame').contentDocument;
    const input = d.querySelector('.xterm-helper-textarea');
    return [d.getElementById('status').textContent,
      d.getElementById(input.getAttribute('aria-describedby')).textContent];
  });
  equals('the line under it, and the keyboard input\'s description, the hint for a frame',
    said, [FRAMED_HINT, FRAMED_HINT]);
  made['host.html'] = HOST;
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
      const m = window.kartyasPage.program();
      const p = m._kartyas_probe_cp852(c);
      const bytes = m.HEAPU8.subarray(p + 1, p + 1 + m.HEAPU8[p]);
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
    const marks = await page.evaluate(() => [0, 1].map((i) => window.kartyasPage.program()._kartyas_probe_mark(i)));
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

// ---- The page's file ------------------------------------------------------------------------------
// All ASCII, every other character written as an escape: the browser reads it without decoding
// UTF-8. The page's texts come out the same (the title and the status lines, in each engine).

prefix = 'the file';
group = 'bytes';
{
  const bytes = readFileSync(path.join(buildDir, 'kartyas.html'));
  const at = bytes.findIndex((b) => b > 0x7f);
  check('kartyas.html is all ASCII', at === -1,
    `  at byte ${at}: ${JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 8).toString())}`);
}

// ---- Each engine in turn ------------------------------------------------------------------------

const wanted = (process.env.KARTYAS_WEB_ENGINES || 'chromium,firefox,webkit').split(',');
const missing = [];
for (const name of wanted) {
  if (!ENGINES[name]) throw new Error(`no engine ${name}`);
  if (!installed(name)) {
    missing.push(name);
    continue;
  }
  prefix = name;
  const engine = await ENGINES[name].launch();
  try {
    await theDealFromDisk(engine);
    await theDealFromAServer(engine);
    await keysFromAnywhere(engine);
    await textWithoutAKey(engine);
    await anyWindow(engine);
    if (name !== 'webkit') await aPhone(engine);
    if (name !== 'webkit') await phonesHeldAnyWay(engine);
    await touches(engine);
    await screenReader(engine);
    await browsersOwnKeys(engine);
    await announcements(engine);
    await accessibilityRules(engine);
    await zoom(engine);
    await highContrast(engine);
    await automaticDarkMode(engine);
    await printed(engine);
    await embedded(engine);
    await aHiddenFrame(engine);
    await aHostThatRefuses(engine);
    await messagesThatSayWhy(engine);
    await savedPenAndEnd(engine);
    await dealingAgain(engine);
    await aLateModule(engine);
    await theFirstPaint(engine);
    await theLargestPaint(engine);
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
for (const l of leftOut) console.log(`left out: ${l}`);
if (missing.length > 0) {
  console.log(`left out, not installed: ${missing.join(', ')}`);
  if (process.env.KARTYAS_REQUIRE_WEB === '1') {
    check(`every engine installed (${missing.join(', ')} missing)`, false);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
