// The page's key parts without a browser: the queue of the terminal's bytes that the program
// takes, and which keys stay the browser's. keys.js is read as the page reads it, a script whose
// functions become names of its scope, here a context of its own.
// Usage: node --test tests/web/page_units.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const source = readFileSync(
  fileURLToPath(new URL('../../platforms/web/page/keys.js', import.meta.url)), 'utf8');

// A context with the timers the queue uses, counted so that a test sees how many are set.
function loadKeys() {
  const timers = { set: 0 };
  const context = vm.createContext({
    Uint8Array,
    Promise,
    TextEncoder,
    setTimeout: (fn, ms) => {
      timers.set++;
      return setTimeout(fn, ms);
    },
    clearTimeout,
  });
  vm.runInContext(source, context, { filename: 'keys.js' });
  return { keyQueue: context.keyQueue, browsersKey: context.browsersKey,
    tapGesture: context.tapGesture, timers };
}

// Whether a promise has settled, after the callbacks already due have run.
async function settled(promise) {
  let done = false;
  promise.then(() => { done = true; });
  await new Promise((resolve) => setImmediate(resolve));
  return done;
}

const bytes = (u8) => Array.from(u8);

describe('the key queue', () => {
  it('gives the bytes back in order, in pieces of the room asked for, across chunks', () => {
    const q = loadKeys().keyQueue();
    q.push([1, 2, 3]);
    q.push([4]);
    q.push([5, 6, 7, 8]);
    assert.equal(q.waiting(), 8);
    // Each case: the room, what comes out, what still waits.
    for (const [room, out, left] of [
      [2, [1, 2], 6],  // part of the first chunk
      [2, [3, 4], 4],  // its rest and the whole second
      [0, [], 4],
      [3, [5, 6, 7], 1],
      [10, [8], 0],  // more room than bytes
      [10, [], 0],  // nothing waits
    ]) {
      assert.deepEqual(bytes(q.take(room)), out, `take(${room})`);
      assert.equal(q.waiting(), left, `after take(${room})`);
    }
  });

  it('keeps a copy of what it is given', () => {
    const q = loadKeys().keyQueue();
    const given = new Uint8Array([65, 66]);
    q.push(given);
    given[0] = 0;
    assert.deepEqual(bytes(q.take(2)), [65, 66]);
  });

  it('keeps bytes above 127 as they are (the terminal\'s binary input)', () => {
    const q = loadKeys().keyQueue();
    q.push([0x1b, 0x80, 0xff]);
    assert.deepEqual(bytes(q.take(3)), [0x1b, 0x80, 0xff]);
  });

  it('answers a wait at once while bytes wait, and the program is not idle then', async () => {
    const { keyQueue, timers } = loadKeys();
    const q = keyQueue();
    q.push([13]);
    let idle = 0;
    assert.ok(await settled(q.wait(-1, () => idle++)));
    assert.ok(await settled(q.wait(25, () => idle++)));
    assert.equal(idle, 0);
    assert.equal(timers.set, 0);
  });

  it('waits with no timer for a key, says once that the program is idle, and wakes on a key', async () => {
    const { keyQueue, timers } = loadKeys();
    const q = keyQueue();
    let idle = 0;
    const w = q.wait(-1, () => idle++);
    assert.equal(idle, 1);
    assert.equal(timers.set, 0);
    assert.equal(await settled(w), false);
    q.push([]);  // nothing typed: no wake
    assert.equal(await settled(w), false);
    q.push([97]);
    assert.ok(await settled(w));
    assert.deepEqual(bytes(q.take(5)), [97]);
  });

  it('ends a timed wait (the lone Esc\'s) after its time, or at a key, and is not idle meanwhile', async () => {
    const { keyQueue, timers } = loadKeys();
    const q = keyQueue();
    let idle = 0;
    const t0 = Date.now();
    await q.wait(30, () => idle++);
    assert.ok(Date.now() - t0 >= 25, 'ended before its time');
    assert.equal(q.waiting(), 0);
    assert.equal(idle, 0);

    const w = q.wait(30, () => idle++);
    q.push([27]);
    assert.ok(await settled(w), 'a key ends the wait');
    q.take(1);
    assert.equal(timers.set, 2);
    // The next wait is for a key alone: the last wait's time must not end it.
    const next = q.wait(-1, () => idle++);
    await new Promise((resolve) => setTimeout(resolve, 60));
    assert.equal(await settled(next), false, 'an earlier wait\'s timer ended a wait for a key');
    q.push([13]);
    assert.ok(await settled(next));
  });

  it('keeps nothing once closed', () => {
    const q = loadKeys().keyQueue();
    q.push([1, 2, 3]);
    q.take(1);
    q.close();
    assert.equal(q.waiting(), 0);
    q.push([4]);
    assert.equal(q.waiting(), 0);
    assert.deepEqual(bytes(q.take(10)), []);
  });
});

describe('the browser\'s own keys', () => {
  const { browsersKey } = loadKeys();
  // [key, modifiers, the browser's?]: modifiers are c(trl), a(lt), s(hift), m(eta).
  const cases = [
    // The browser's: print, back and forward, reload, find, zoom, tabs and windows, the
    // address bar, full screen, the developer tools, every Command key.
    ['p', 'c', true], ['ArrowLeft', 'a', true], ['ArrowRight', 'a', true], ['Home', 'a', true],
    ['F5', '', true], ['F5', 's', true], ['r', 'c', true], ['R', 'cs', true],
    ['f', 'c', true], ['F3', '', true], ['g', 'c', true],
    ['+', 'c', true], ['=', 'c', true], ['-', 'c', true], ['0', 'c', true],
    ['t', 'c', true], ['T', 'cs', true], ['w', 'c', true], ['n', 'c', true], ['N', 'cs', true],
    ['Tab', 'c', true], ['PageUp', 'c', true], ['PageDown', 'c', true], ['F4', 'c', true],
    ['l', 'c', true], ['d', 'a', true], ['D', 'as', true], ['F6', '', true],
    ['F11', '', true], ['F12', '', true],
    ['I', 'cs', true], ['J', 'cs', true], ['C', 'cs', true], ['K', 'cs', true],
    ['a', 'm', true], ['q', 'm', true], ['Enter', 'm', true],
    // The program's: what a person types to deal, and what the terminal sends on.
    ['a', '', false], ['Enter', '', false], ['Escape', '', false], [' ', '', false],
    ['ArrowLeft', '', false], ['Home', '', false], ['F1', '', false], ['F2', '', false],
    ['F4', '', false], ['F4', 'a', false], ['F10', '', false],
    ['c', 'c', false], ['a', 'c', false], ['d', 'c', false], ['x', 'a', false],
    ['ArrowUp', 'a', false], ['Tab', '', false], ['i', 'c', false],
    // AltGr is Ctrl with Alt on Windows: a character such as @ is typed, never the browser's.
    ['@', 'ca', false], ['p', 'ca', false], ['d', 'ca', false], ['ArrowLeft', 'ca', false],
  ];
  for (const [key, mods, theirs] of cases) {
    it(`${mods ? mods + '+' : ''}${key} is ${theirs ? 'the browser\'s' : 'the program\'s'}`, () => {
      const e = {
        key,
        ctrlKey: mods.includes('c'),
        altKey: mods.includes('a'),
        shiftKey: mods.includes('s'),
        metaKey: mods.includes('m'),
      };
      assert.equal(browsersKey(e), theirs);
    });
  }
});

// A touch as its events, on a clock the test gives: [what, finger, x, y, ms], what being down,
// move, up, cancel or menu (the browser's context menu of a long press).
function touch(events) {
  const g = loadKeys().tapGesture();
  let taps = 0;
  for (const [what, pointerId, clientX, clientY, timeStamp] of events) {
    const e = { pointerId, clientX, clientY, timeStamp };
    if (what === 'up') {
      if (g.up(e)) taps++;
    } else {
      g[what](e);
    }
  }
  return taps;
}

describe('a touch', () => {
  it('is one tap whatever the number of fingers, and none once moved, held or taken', () => {
    for (const [what, events, taps] of [
      ['a tap', [['down', 1, 100, 100, 0], ['up', 1, 100, 100, 80]], 1],
      ['a finger that moved 10 pixels each way', [['down', 1, 100, 100, 0],
        ['move', 1, 110, 90, 40], ['up', 1, 110, 90, 80]], 1],
      ['two fingers down and up together', [['down', 1, 100, 100, 0], ['down', 2, 200, 100, 5],
        ['up', 1, 100, 100, 80], ['up', 2, 200, 100, 85]], 1],
      ['three fingers, one up before the last down', [['down', 1, 100, 100, 0],
        ['down', 2, 150, 100, 5], ['up', 1, 100, 100, 10], ['down', 3, 200, 100, 15],
        ['up', 2, 150, 100, 80], ['up', 3, 200, 100, 90]], 1],
      ['a finger that moved 11 pixels: a swipe', [['down', 1, 100, 100, 0],
        ['move', 1, 100, 111, 40], ['up', 1, 100, 100, 80]], 0],
      ['a finger up 11 pixels away', [['down', 1, 100, 100, 0], ['up', 1, 89, 100, 80]], 0],
      ['a pinch: two fingers apart', [['down', 1, 100, 100, 0], ['down', 2, 200, 100, 0],
        ['move', 1, 60, 100, 50], ['move', 2, 240, 100, 50], ['up', 1, 60, 100, 90],
        ['up', 2, 240, 100, 90]], 0],
      ['taken by the browser for a scroll', [['down', 1, 100, 100, 0],
        ['cancel', 1, 100, 100, 30]], 0],
      ['one finger of two taken', [['down', 1, 100, 100, 0], ['down', 2, 200, 100, 0],
        ['cancel', 2, 200, 100, 30], ['up', 1, 100, 100, 60]], 0],
      ['held 499 ms', [['down', 1, 100, 100, 1000], ['up', 1, 100, 100, 1499]], 1],
      ['held 500 ms: a long press', [['down', 1, 100, 100, 1000], ['up', 1, 100, 100, 1500]], 0],
      ['with the context menu of a long press', [['down', 1, 100, 100, 0],
        ['menu', 0, 0, 0, 300], ['up', 1, 100, 100, 320]], 0],
      ['a context menu before the touch', [['menu', 0, 0, 0, 0], ['down', 1, 100, 100, 10],
        ['up', 1, 100, 100, 60]], 1],
      ['a swipe, then a tap', [['down', 1, 100, 100, 0], ['move', 1, 100, 200, 40],
        ['up', 1, 100, 200, 80], ['down', 2, 100, 100, 200], ['up', 2, 100, 100, 260]], 1],
      ['two taps in a row', [['down', 1, 100, 100, 0], ['up', 1, 100, 100, 50],
        ['down', 2, 100, 100, 100], ['up', 2, 100, 100, 150]], 2],
      ['an up without its down', [['up', 7, 100, 100, 0]], 0],
    ]) {
      assert.equal(touch(events), taps, what);
    }
  });
});
