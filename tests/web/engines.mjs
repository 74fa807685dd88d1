// The three browser engines that visitors come with, each behind one small adapter, so that the
// page's checks are written once: Chromium (playwright-core), Firefox (puppeteer-core over
// WebDriver BiDi) and WebKit, Safari's engine (selenium-webdriver with WebKitWebDriver and its
// MiniBrowser, under Xvfb when there is no display). Each starts the system's browser.
//
// launch({ headed, args }) starts an engine; headed, it shows a window on $DISPLAY (WebKit's always
// does); args are more command-line options (Chromium's). An engine: { name, open(url, view) -> page, close(), can }, view = { width, height, scale,
// touch, javaScript (false: scripts off), init (a function run in the page before its scripts),
// media ({ media: 'print', forcedColors: 'active' }) }. `can` tells which of javaScript, init,
// media and gestures (touch(points), pinch(x, y, scale), swipe(x, y, dy) on a page) the engine's
// driver can give; a check that needs one the engine lacks says so instead.
// A page: evaluate(fn, arg), press(key), type(text), click(x, y), tap(selector), resize(view),
// messages() (console errors and warnings, uncaught errors), accessibleText(),
// description(role, name) (the accessible description of a node, where the engine's tree can be
// read; else null), pdf(file) (where it can print; else null), screenshot(file), pixel(x, y) (the
// painted colour at a point of the window, as [r, g, b]; Chromium's alone), close(). Keys
// are named as in playwright: 'a', 'Enter', 'Escape', 'F1', 'ArrowUp', 'Home', 'Alt+a'.
import { spawn } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import { inflateSync } from 'node:zlib';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export const ENGINES = {
  chromium: { program: CHROMIUM, launch: launchChromium },
  firefox: { program: FIREFOX, launch: launchFirefox },
  webkit: { program: WEBKIT_DRIVER, launch: launchWebKit, also: [MINIBROWSER, '/usr/bin/Xvfb'] },
};

export function installed(name) {
  const e = ENGINES[name];
  return [e.program, ...(e.also || [])].every((p) => existsSync(p));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first pixel of a PNG image (8 bits a channel, RGB or RGBA, not interlaced): its channels.
function readPng(png) {
  const idat = [];
  let channels = 3;
  for (let i = 8; i < png.length;) {
    const n = png.readUInt32BE(i);
    const type = png.toString('ascii', i + 4, i + 8);
    if (type === 'IHDR') channels = png[i + 8 + 9] === 6 ? 4 : 3;
    if (type === 'IDAT') idat.push(png.subarray(i + 8, i + 8 + n));
    i += 12 + n;
  }
  // The first row's filter byte, then its pixels: the first pixel has no neighbours to be
  // predicted from, so whatever the filter its bytes are its channels.
  const raw = inflateSync(Buffer.concat(idat));
  return Array.from(raw.subarray(1, 1 + channels));
}

// The page's own console errors and warnings and its uncaught errors, as playwright and
// puppeteer both report them (a warning is 'warning' in one, 'warn' in the other).
function recordMessages(page) {
  const list = [];
  page.on('console', (m) => {
    if (['error', 'warning', 'warn'].includes(m.type())) list.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => list.push(`uncaught: ${e.message}`));
  return list;
}

// ---- Chromium ---------------------------------------------------------------------------------

async function launchChromium(options = {}) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: !options.headed,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...(options.args || [])],
  });
  return {
    name: 'chromium',
    can: { javaScript: true, init: true, media: true, gestures: true },
    async open(url, view = {}) {
      const context = await browser.newContext({
        viewport: { width: view.width || 1280, height: view.height || 720 },
        deviceScaleFactor: view.scale || 1,
        hasTouch: !!view.touch, isMobile: !!view.touch,
        javaScriptEnabled: view.javaScript !== false,
      });
      if (view.init) await context.addInitScript(view.init);
      const page = await context.newPage();
      if (view.media) await page.emulateMedia(view.media);
      const messages = recordMessages(page);
      await page.goto(url);
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        type: (text) => page.keyboard.type(text),
        click: (x, y) => page.mouse.click(x, y),
        tap: (selector) => page.tap(selector),
        // Touch gestures as the browser's input makes them: fingers down together and up
        // together at [x, y] points; a pinch at (x, y) by a scale; a swipe from (x, y) by dy.
        async touch(points) {
          const cdp = await context.newCDPSession(page);
          const touchPoints = points.map(([x, y], id) => ({ x, y, id }));
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
          await cdp.detach();
        },
        async pinch(x, y, scaleFactor) {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Input.synthesizePinchGesture', { x, y, scaleFactor, gestureSourceType: 'touch' });
          await cdp.detach();
        },
        async swipe(x, y, yDistance) {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Input.synthesizeScrollGesture', { x, y, yDistance, gestureSourceType: 'touch' });
          await cdp.detach();
        },
        resize: (v) => page.setViewportSize({ width: v.width, height: v.height }),
        messages: () => messages,
        // What the browser's accessibility tree holds, as assistive technology reads it.
        async accessibleText() {
          const cdp = await context.newCDPSession(page);
          const { nodes } = await cdp.send('Accessibility.getFullAXTree');
          await cdp.detach();
          return nodes.filter((n) => !n.ignored && n.name && n.name.value)
            .map((n) => n.name.value).join('\n');
        },
        async description(role, name) {
          const cdp = await context.newCDPSession(page);
          const { nodes } = await cdp.send('Accessibility.getFullAXTree');
          await cdp.detach();
          const node = nodes.find((n) => n.role && n.role.value === role && n.name &&
            n.name.value === name);
          return node && node.description ? node.description.value : '';
        },
        pdf: (file) => page.pdf({ path: file }),
        screenshot: (file) => page.locator('#terminal').screenshot({ path: file }),
        // The colour of the pixel at (x, y) of the window, as painted.
        async pixel(x, y) {
          const shot = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
          return readPng(shot).slice(0, 3);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- Firefox ----------------------------------------------------------------------------------

async function launchFirefox(options = {}) {
  const puppeteer = (await import('puppeteer-core')).default;
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: FIREFOX,
    headless: !options.headed,
  });
  return {
    name: 'firefox',
    // Over WebDriver BiDi puppeteer can run a script before the page's, but cannot turn scripts
    // off or emulate a print or forced-colours medium.
    can: { javaScript: false, init: true, media: false },
    async open(url, view = {}) {
      const page = await browser.newPage();
      await page.setViewport({
        width: view.width || 1280, height: view.height || 720, deviceScaleFactor: view.scale || 1,
        hasTouch: !!view.touch, isMobile: !!view.touch,
      });
      if (view.init) await page.evaluateOnNewDocument(view.init);
      const messages = recordMessages(page);
      await page.goto(url);
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => pressPuppeteer(page, key),
        type: (text) => page.keyboard.type(text),
        click: (x, y) => page.mouse.click(x, y),
        tap: (selector) => page.tap(selector),
        resize: (v) => page.setViewport({
          width: v.width, height: v.height, deviceScaleFactor: v.scale || 1,
        }),
        messages: () => messages,
        accessibleText: () => page.evaluate(domAccessibleText),
        description: () => null,
        pdf: () => null,
        screenshot: (file) => page.screenshot({ path: file }),
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

async function pressPuppeteer(page, key) {
  const parts = key.split('+');
  const main = parts.pop();
  for (const m of parts) await page.keyboard.down(m);
  await page.keyboard.press(main);
  for (const m of parts.reverse()) await page.keyboard.up(m);
}

// The text that assistive technology gets from the page where the engine's own tree cannot be
// read: the terminal's accessibility tree (its rows, and what is announced) and the status line.
function domAccessibleText() {
  const parts = [];
  document.querySelectorAll('.xterm-accessibility-tree > div, [aria-live], [role=status]')
    .forEach((e) => parts.push(e.textContent.replace(/\u00a0/g, ' ')));
  return parts.join('\n');
}

// ---- WebKit -----------------------------------------------------------------------------------

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A display for the browser: the session's own, or an Xvfb started here (and ended at close).
export async function display(started) {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  for (let n = 90 + (process.pid % 100); n < 400; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const xvfb = spawn('/usr/bin/Xvfb', [`:${n}`, '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
      { stdio: 'ignore' });
    started.push(xvfb);
    for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${n}`); i++) await sleep(100);
    if (existsSync(`/tmp/.X11-unix/X${n}`)) return `:${n}`;
    xvfb.kill();
  }
  throw new Error('no display for WebKit');
}

async function launchWebKit() {
  const { Builder, Key } = await import('selenium-webdriver');
  const started = [];
  const env = { ...process.env, DISPLAY: await display(started) };
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { env, stdio: 'ignore' });
  started.push(driver);
  const endAll = () => started.forEach((p) => p.kill());
  let session = null;
  for (let i = 0; i < 50 && session === null; i++) {
    try {
      session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      }).build();
    } catch {
      await sleep(100);
    }
  }
  if (session === null) {
    endAll();
    throw new Error('WebKitWebDriver did not start');
  }
  const keyOf = { Enter: Key.ENTER, Escape: Key.ESCAPE, F1: Key.F1, ArrowUp: Key.ARROW_UP,
    Home: Key.HOME, Alt: Key.ALT, Shift: Key.SHIFT, Control: Key.CONTROL };
  const script = (fn, arg) => `return (${fn.toString()})(${JSON.stringify(arg)});`;
  // WebDriver classic has no console events: the page's errors and warnings are caught from
  // the moment it has loaded (a failure while loading shows in the screens instead).
  const hook = () => {
    if (window.kartyasMessages) return;
    window.kartyasMessages = [];
    const add = (kind, text) => window.kartyasMessages.push(`${kind}: ${text}`);
    for (const kind of ['error', 'warn']) {
      const original = console[kind].bind(console);
      console[kind] = (...args) => { add(kind, args.join(' ')); original(...args); };
    }
    window.addEventListener('error', (e) => { if (!e.defaultPrevented) add('uncaught', e.message); });
    window.addEventListener('unhandledrejection', (e) => {
      if (!e.defaultPrevented) add('uncaught', String(e.reason));
    });
  };
  return {
    name: 'webkit',
    // WebDriver classic: no script before the page's, no scripts off, no emulated medium.
    can: { javaScript: false, init: false, media: false },
    async open(url, view = {}) {
      await session.manage().window().setRect({ width: view.width || 1280, height: view.height || 720 });
      // One window for every page: a blank page between two, so that an address that differs
      // only in its #part still loads the page anew.
      await session.get('about:blank');
      await session.get(url);
      await session.executeScript(script(hook));
      const page = {
        evaluate: (fn, arg) => session.executeScript(script(fn, arg)),
        async press(key) {
          const parts = key.split('+').map((k) => keyOf[k] || k);
          const main = parts.pop();
          let actions = session.actions();
          for (const m of parts) actions = actions.keyDown(m);
          actions = actions.keyDown(main).keyUp(main);
          for (const m of parts.reverse()) actions = actions.keyUp(m);
          await actions.perform();
        },
        type: (text) => session.actions().sendKeys(text).perform(),
        click: (x, y) => session.actions().move({ x: Math.round(x), y: Math.round(y) }).click().perform(),
        tap: null,
        resize: (v) => session.manage().window().setRect({ width: v.width, height: v.height }),
        messages: () => session.executeScript('return window.kartyasMessages || []'),
        accessibleText: () => session.executeScript(script(domAccessibleText)),
        description: () => null,
        pdf: () => null,
        async screenshot(file) { writeFileSync(file, await session.takeScreenshot(), 'base64'); },
        close: async () => {},
      };
      return page;
    },
    async close() {
      try {
        await session.quit();
      } finally {
        endAll();
      }
    },
  };
}
