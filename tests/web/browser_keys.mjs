// The browser's own keys keep working on the page, as on any page: print, zoom, reload, back.
// Only real key events reach a browser's own handlers, so each engine runs in a window of an
// Xvfb of the test's own and gets its keys from xdotool. Each shortcut is tried first on a plain
// page: where the engine's browser shows no effect of it even there, the check is left out and
// says so; otherwise the page must show the same effect, and no card dealt for it. A plain key
// still deals.
// Usage: node browser_keys.mjs BUILD_WEB_DIR   (needs Xvfb and xdotool; KARTYAS_WEB_ENGINES)
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

import { ENGINES, installed } from './engines.mjs';
import { windowAt } from './record.mjs';

const [buildDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let passed = 0;
let failed = 0;
const leftOut = [];
let prefix = '';
function check(name, ok, detail = '') {
  if (ok) {
    passed++;
  } else {
    failed++;
    console.log(`FAIL: ${prefix}: ${name}${detail ? '\n' + detail : ''}`);
  }
}

for (const tool of ['/usr/bin/Xvfb', '/usr/bin/xdotool']) {
  if (!existsSync(tool)) {
    console.log(`left out: the browser's own keys (${tool} is missing)`);
    process.exit(process.env.KARTYAS_REQUIRE_WEB === '1' ? 1 : 0);
  }
}

// The pages, from a server of the test's own.
const PLAIN = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Plain page</title>' +
  '</head><body><main><h1>Plain page</h1><p>Nothing here takes a key.</p></main></body></html>';
const FIRST = PLAIN.replace(/Plain page/g, 'First page');
const server = createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://host').pathname);
  const body = name === 'plain.html' ? PLAIN : name === 'first.html' ? FIRST :
    readFileSync(path.join(buildDir, 'kartyas.html'));
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  res.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = (name) => `http://127.0.0.1:${server.address().port}/${name}`;

// A display of the test's own, for the windows and for xdotool.
let xvfb = null;
for (let n = 150 + (process.pid % 100); n < 400 && xvfb === null; n++) {
  if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
  const x = spawn('/usr/bin/Xvfb', [`:${n}`, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
    { stdio: 'ignore' });
  for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${n}`); i++) await sleep(100);
  if (existsSync(`/tmp/.X11-unix/X${n}`)) {
    xvfb = x;
    process.env.DISPLAY = `:${n}`;
  } else {
    x.kill();
  }
}
const xdotool = (...args) => execFileSync('/usr/bin/xdotool', args, { encoding: 'utf8' }).trim();
// Real key events to the browser's window: focused first (there is no window manager).
function press(keys) {
  const windows = xdotool('search', '--onlyvisible', '--name', 'page|program').split('\n');
  xdotool('windowfocus', '--sync', windows[windows.length - 1]);
  xdotool('key', '--delay', '50', keys);
}

const screenIs = (page, wait) => page.evaluate((want) => window.kartyasPage !== undefined &&
  JSON.stringify(window.kartyasPage.screen()) === JSON.stringify(want), windowAt(wait, 25));
async function until(fn) {
  for (let i = 0; i < 100; i++) {
    try {
      if (await fn()) return true;
    } catch {
      // the page is loading again
    }
    await sleep(100);
  }
  return false;
}

// The shortcuts: what is pressed, how it is set up, and what shows that the browser did it.
const SHORTCUTS = [
  {
    name: 'Ctrl+P prints',
    keys: 'ctrl+p',
    setup: (page) => page.evaluate(() => {
      window.kartyasPrinted = false;
      addEventListener('beforeprint', () => { window.kartyasPrinted = true; });
    }),
    effect: (page) => page.evaluate(() => window.kartyasPrinted === true),
    after: () => press('Escape'),
  },
  {
    name: 'Ctrl+= zooms in',
    keys: 'ctrl+equal',
    setup: () => {},
    effect: (page) => page.evaluate(() => window.devicePixelRatio > 1.01),
    after: () => press('ctrl+0'),
  },
  {
    name: 'Alt+Left goes back',
    keys: 'alt+Left',
    setup: () => {},
    first: true,
    effect: (page) => page.evaluate(() => location.pathname === '/first.html'),
  },
  {
    name: 'Ctrl+R reloads',
    keys: 'ctrl+r',
    setup: (page) => page.evaluate(() => { window.kartyasMark = 1; }),
    effect: (page) => page.evaluate(() => window.kartyasMark === undefined ||
      window.kartyasMark === null),
  },
];

// Opens `name` as the browser's current page (after the first page, where `first`).
async function openPage(engine, name, first) {
  if (!first) return engine.open(url(name));
  const page = await engine.open(url('first.html'));
  await page.evaluate((to) => { location.href = to; }, url(name));
  await until(() => page.evaluate(() => document.readyState === 'complete' &&
    location.pathname !== '/first.html'));
  return page;
}

const wanted = (process.env.KARTYAS_WEB_ENGINES || 'chromium,firefox,webkit').split(',');
for (const name of wanted) {
  if (!installed(name)) continue;
  prefix = name;
  const engine = await ENGINES[name].launch({ headed: true });
  try {
    for (const s of SHORTCUTS) {
      let page = await openPage(engine, 'plain.html', s.first);
      await sleep(300);
      await s.setup(page);
      press(s.keys);
      const shows = await until(() => s.effect(page));
      if (s.after) s.after();
      await page.close();
      if (!shows) {
        leftOut.push(`${name}: ${s.name} (its browser shows nothing of it even on a plain page)`);
        continue;
      }
      page = await openPage(engine, 'kartyas.html', s.first);
      await until(() => screenIs(page, 1));
      await s.setup(page);
      press(s.keys);
      check(`${s.name} on the page too`, await until(() => s.effect(page)));
      if (s.after) s.after();
      if (!s.first) {
        await sleep(300);
        check(`${s.name}: and deals no card`, await until(() => screenIs(page, 1)));
      }
      await page.close();
    }
    const page = await openPage(engine, 'kartyas.html', false);
    await until(() => screenIs(page, 1));
    press('x');
    check('a plain key still deals a card', await until(() => screenIs(page, 2)));
    await page.close();
  } catch (e) {
    check('the engine ran every check', false, String(e && e.stack ? e.stack : e));
  } finally {
    await engine.close();
  }
}
server.close();
if (xvfb) xvfb.kill();
for (const l of leftOut) console.log(`left out: ${l}`);
console.log(`browser's own keys: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
