// The web page in a real headless Chromium, opened from disk and from a local web server: the
// screens of the deal as the POSIX end-to-end tests expect them at 80x25 (built from the deal's
// tables in tests/e2e/deal.sh), the key families, the end and its status line, each error
// report of the probe page, and the page's code page table against the POSIX build's.
// Usage: node page_test.mjs BUILD_WEB_DIR PATH/TO/cp852_dump [SCREENSHOT.png]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const [buildDir, cp852Dump, screenshot] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));

// ---- Expectations from the deal's tables ------------------------------------------------------

function fromDealTables(command) {
  const script = `. '${path.join(here, '..', 'e2e', 'deal.sh')}'; ${command}`;
  return execFileSync('bash', ['-c', script], { encoding: 'utf8' }).replace(/\n$/, '').split('\n');
}
const DEAL = fromDealTables('printf "%s\\n" "${DEAL[@]}"');
const windowAfter = (step) => fromDealTables(`window_after ${step} 25`);
const drawnLine = (step) => 'Kihúzott kártya:' + DEAL[step - 1];
const closingPage = [' '.repeat(33) + 'Kártyakeverés', ...Array(24).fill('')];
const endLine = (status) => `A program véget ért, kilépési kód: ${status}.`;

// ---- Assertions, as tests/check.sh counts them ----------------------------------------------

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) {
    passed++;
  } else {
    failed++;
    console.log(`FAIL: ${name}${detail ? '\n' + detail : ''}`);
  }
}
function equals(name, got, want) {
  const same = JSON.stringify(got) === JSON.stringify(want);
  check(name, same, same ? '' : `  expected: ${JSON.stringify(want)}\n  got:      ${JSON.stringify(got)}`);
}

// ---- The browser and the page -----------------------------------------------------------------

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// A static server of the build folder, as any web host would serve the page.
const server = createServer((req, res) => {
  const file = path.join(buildDir, path.basename(new URL(req.url, 'http://host').pathname));
  try {
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const fromServer = (name) => `http://127.0.0.1:${server.address().port}/${name}`;
const fromDisk = (name) => pathToFileURL(path.join(buildDir, name)).href;

async function open(url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  return page;
}

// The terminal's visible rows, trailing blanks removed as the POSIX tests compare them;
// `scrollback` counts from the top of the terminal's history.
const rows = (page) => page.evaluate(() => {
  const b = Module.kartyas.terminal.buffer.active;
  const out = [];
  for (let y = 0; y < 25; y++) out.push(b.getLine(b.viewportY + y).translateToString(true).trimEnd());
  return out;
});
const scrollback = (page, y) => page.evaluate(
  (y) => Module.kartyas.terminal.buffer.active.getLine(y).translateToString(true).trimEnd(), y);

async function waitForRow(page, y, text) {
  try {
    await page.waitForFunction(([y, text]) => {
      const b = Module.kartyas.terminal.buffer.active;
      const line = b.getLine(b.viewportY + y - 1);
      return line !== undefined && line.translateToString(true).trimEnd() === text;
    }, [y, text], { timeout: 10000 });
    return true;
  } catch {
    return false;
  }
}
async function waitForStatus(page) {
  try {
    await page.waitForFunction(() => document.body.hasAttribute('data-status'), null,
      { timeout: 10000 });
  } catch {
    return 'none';
  }
  return page.textContent('#status');
}
// A key, then the step it leads to, and no further one a moment later.
async function pressAndSee(page, what, press, step) {
  await press();
  const shown = await waitForRow(page, 11, drawnLine(step));
  await page.waitForTimeout(150);
  equals(`${what}: step ${step}`, (await rows(page))[10], drawnLine(step));
  return shown;
}

// ---- The deal from disk, with every key family --------------------------------------------------

{
  const page = await open(fromDisk('kartyas.html'));
  check('from disk: step 1 shown', await waitForRow(page, 23, 'Legrosszabb lapom:Tok Also'));
  equals('from disk: the screen after step 1, as on a POSIX terminal', await rows(page), windowAfter(1));
  equals('the title, now in the scrollback', await scrollback(page, 0), ' '.repeat(32) + 'Kártyás program');
  equals('the empty second line', await scrollback(page, 1), '');
  check('the terminal has the focus when the page opens',
    await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')));
  if (screenshot) await page.locator('#terminal').screenshot({ path: screenshot });

  const k = page.keyboard;
  await pressAndSee(page, 'a letter counts one', () => k.press('a'), 2);
  await pressAndSee(page, 'an accented letter counts one', () => k.type('é'), 3);
  await pressAndSee(page, 'Enter counts one', () => k.press('Enter'), 4);
  await pressAndSee(page, 'Esc alone counts one', () => k.press('Escape'), 5);
  await pressAndSee(page, 'F1 counts two', () => k.press('F1'), 7);
  await pressAndSee(page, 'an arrow counts two', () => k.press('ArrowUp'), 9);
  await pressAndSee(page, 'Home counts two', () => k.press('Home'), 11);
  await pressAndSee(page, 'Alt+a counts two', () => k.press('Alt+a'), 13);
  for (let i = 0; i < 19; i++) await k.press('k');  // typed ahead: steps 14 to 32
  check('keys typed ahead all count: step 32', await waitForRow(page, 11, drawnLine(32)));
  equals('the screen after step 32', await rows(page), windowAfter(32));
  await k.press('k');
  await page.waitForTimeout(150);
  equals('the key after step 32 does not show the closing page yet', (await rows(page))[10],
    drawnLine(32));
  await k.press('k');
  check('the closing page after one more key', await waitForRow(page, 1, closingPage[0]));
  equals('the closing page', await rows(page), closingPage);
  equals('no status while the last key is awaited', await page.textContent('#status'), '');
  await k.press('k');
  equals('the last key ends it with status 0', await waitForStatus(page), endLine(0));
  equals('the closing page stays', await rows(page), closingPage);
  equals('no script error', page.errors, []);
  await page.close();
}

// ---- The same page from a web server: 34 keys at once --------------------------------------

{
  const page = await open(fromServer('kartyas.html'));
  check('from a server: step 1 shown', await waitForRow(page, 23, 'Legrosszabb lapom:Tok Also'));
  equals('from a server: the screen after step 1', await rows(page), windowAfter(1));
  await page.keyboard.type('x'.repeat(34));
  equals('from a server: 34 keys end it with status 0', await waitForStatus(page), endLine(0));
  equals('from a server: the closing page stays', await rows(page), closingPage);
  equals('from a server: no script error', page.errors, []);
  await page.close();
}

// ---- A phone: a touch screen with no keyboard, where a tap is one ordinary key ----------------

{
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  await page.goto(fromServer('kartyas.html'));
  check('on a phone: step 1 shown', await waitForRow(page, 23, 'Legrosszabb lapom:Tok Also'));
  check('on a phone: the 80 columns fit its width',
    await page.evaluate(() =>
      document.querySelector('#terminal').getBoundingClientRect().width <= screen.width));
  await page.tap('#terminal');
  check('a tap deals the next card', await waitForRow(page, 11, drawnLine(2)));
  await page.tap('#terminal');
  check('and so does the next tap', await waitForRow(page, 11, drawnLine(3)));
  await context.close();
}

// ---- Error reports and statuses, and the code page table, on the probe page ---------------

{
  const page = await open(fromDisk('kartyas_probe.html'));
  await waitForRow(page, 1, 'before');
  const table = await page.evaluate(() => {
    const out = [];
    for (let c = 0; c < 256; c++) {
      const p = Module._kartyas_probe_cp852(c);
      const bytes = Module.HEAPU8.subarray(p + 1, p + 1 + Module.HEAPU8[p]);
      out.push(Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join(''));
    }
    return out;
  });
  const posix = execFileSync(cp852Dump, { encoding: 'utf8' }).replace(/\n$/, '').split('\n');
  equals('the code page table: all 256 bytes as the POSIX build converts them', table, posix);
  await page.close();
}

for (const [name, status] of [['range', 201], ['divide', 200], ['stack', 202], ['trap', 216]]) {
  const page = await open(`${fromDisk('kartyas_probe.html')}#${name}`);
  equals(`#${name}: the status line`, await waitForStatus(page), endLine(status));
  const shown = await rows(page);
  equals(`#${name}: the output before the failure stays`, shown[0], 'before');
  const first = new RegExp(`^Runtime error ${status} at \\$([0-9A-F]{8})$`).exec(shown[1]);
  check(`#${name}: the report's first line`, first !== null, `  got: ${JSON.stringify(shown[1])}`);
  if (first) equals(`#${name}: the echo line`, shown[2], `  $${first[1]}`);
  const trace = shown.slice(3).filter((row) => row !== '');
  check(`#${name}: back-trace lines only, at most 9`,
    trace.length <= 9 && trace.every((row) => /^ {2}\$[0-9A-F]{8}$/.test(row)), JSON.stringify(trace));
  await page.close();
}

server.close();
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
