// The page's script, part 2 of 6: the keys. The browser's own, which stay the browser's; the
// queue of the terminal's bytes that the program takes; and where the bytes come from.

// ---- The browser's own keys: print, back and forward, reload, find, zoom, a new or closed tab
// or window, the address bar, full screen and the developer tools. The page leaves them to the
// browser, as any page does: the program needs no particular key. Command on a Mac is always the
// browser's.
function browsersKey(e) {
  const k = e.key;
  if (e.metaKey) return true;
  if (k === 'F3' || k === 'F5' || k === 'F6' || k === 'F11' || k === 'F12') return true;
  if (e.altKey && !e.ctrlKey) {
    return k === 'ArrowLeft' || k === 'ArrowRight' || k === 'Home' || k === 'd' || k === 'D';
  }
  if (e.ctrlKey && !e.altKey) {
    if (e.shiftKey && /^[ijck]$/i.test(k)) return true;  // developer tools
    return /^[prfgtwnl+=\-0]$/i.test(k) || k === 'Tab' || k === 'PageUp' || k === 'PageDown' ||
      k === 'F4';
  }
  return false;
}

// ---- Keys: every byte the terminal sends, in order, until the program takes it. A queue of
// chunks, so that a long paste is taken in pieces without copying the rest each time. Once the
// program has ended, nothing more is kept.
function keyQueue() {
  let chunks = [];
  let head = 0;  // bytes of chunks[0] already taken
  let waiting = 0;
  let waiter = null;
  let timer = null;
  let closed = false;
  function wake() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    const w = waiter;
    waiter = null;
    if (w) w();
  }
  return {
    push: function (bytes) {
      if (bytes.length === 0 || closed) return;
      chunks.push(Uint8Array.from(bytes));
      waiting += bytes.length;
      wake();
    },
    take: function (room) {
      const out = new Uint8Array(Math.min(room, waiting));
      let n = 0;
      while (n < out.length) {
        const chunk = chunks[0];
        const part = Math.min(out.length - n, chunk.length - head);
        out.set(chunk.subarray(head, head + part), n);
        n += part;
        head += part;
        if (head === chunk.length) {
          chunks.shift();
          head = 0;
        }
      }
      waiting -= n;
      return out;
    },
    waiting: function () { return waiting; },
    // Resolves once key bytes wait; only the lone-Esc wait sets a timer. `idle` runs when the
    // program truly waits: nothing typed ahead, and no time-out.
    wait: function (ms, idle) {
      if (waiting > 0) return Promise.resolve();
      if (ms < 0 && idle) idle();
      return new Promise(function (resolve) {
        waiter = resolve;
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },
    // A new run takes keys again.
    open: function () { closed = false; },
    close: function () {
      closed = true;
      chunks = [];
      head = 0;
      waiting = 0;
    },
  };
}

// ---- A tap anywhere on a touch screen, where there may be no keyboard, is one ordinary key
// (Enter). A touch runs from its first finger (or pen) down to its last one up, and is a tap
// however many fingers it had, if none of them moved further than a tap may, it was not held as
// long as a long press, and the browser took none of it for its own gestures: a scroll or a
// pinch (pointercancel, or fingers that moved), a long press (its context menu). The time is the
// events' own (timeStamp), so that what a touch was does not depend on when this script runs.
function tapGesture() {
  const SLOP = 10;  // CSS pixels: how far a finger may move in a tap
  const LONG = 500;  // ms: a touch held as long as this is a long press, as phones count one
  const down = new Map();  // each finger down: where it touched
  let start = 0;
  let tap = false;
  const moved = function (e) {
    const at = down.get(e.pointerId);
    return Math.abs(e.clientX - at.x) > SLOP || Math.abs(e.clientY - at.y) > SLOP;
  };
  return {
    down: function (e) {
      if (down.size === 0) {
        tap = true;
        start = e.timeStamp;
      }
      down.set(e.pointerId, { x: e.clientX, y: e.clientY });
    },
    move: function (e) {
      if (down.has(e.pointerId) && moved(e)) tap = false;
    },
    cancel: function (e) {
      if (down.delete(e.pointerId)) tap = false;
    },
    menu: function () {
      if (down.size > 0) tap = false;
    },
    // True when the last finger is up and the touch was a tap.
    up: function (e) {
      if (!down.has(e.pointerId)) return false;
      if (moved(e) || e.timeStamp - start >= LONG) tap = false;
      down.delete(e.pointerId);
      return down.size === 0 && tap;
    },
  };
}

// Taps as keys. Touches reach nothing else of the page as mouse events: two quick taps are no
// double click that selects a word, and a tap keeps the keys going to the terminal.
function tapKeys(term, keys) {
  const gesture = tapGesture();
  const touch = function (e) { return e.pointerType === 'touch' || e.pointerType === 'pen'; };
  document.addEventListener('pointerdown', function (e) {
    if (!touch(e)) return;
    gesture.down(e);
    e.preventDefault();  // no mouse events made of it
  });
  document.addEventListener('pointermove', function (e) { if (touch(e)) gesture.move(e); });
  document.addEventListener('pointercancel', function (e) { if (touch(e)) gesture.cancel(e); });
  document.addEventListener('contextmenu', function () { gesture.menu(); });
  document.addEventListener('pointerup', function (e) {
    if (!touch(e) || !gesture.up(e)) return;
    term.focus();
    keys.push([13]);
  });
}

// ---- Where keys come from: the terminal's bytes, and taps. A click anywhere on the page keeps
// the keys going to the terminal, and a key typed while something else has the focus is handed
// to it. The browser's own keys are never taken.
function connectKeys(term, keys) {
  const encoder = new TextEncoder();
  term.onData(function (data) { keys.push(encoder.encode(data)); });
  term.onBinary(function (data) {
    keys.push(Array.prototype.map.call(data, function (c) { return c.charCodeAt(0) & 255; }));
  });
  tapKeys(term, keys);
  // Screen-reader support leaves text inserted without a key press (an input method's commit,
  // an on-screen keyboard) to the page: it is typed all the same, once. Before that support is
  // on (the start's first task), the terminal types it itself.
  const input = term.textarea;
  let pressed = false;
  input.addEventListener('keydown', function () { pressed = false; }, true);
  input.addEventListener('keypress', function () { pressed = true; }, true);
  input.addEventListener('input', function (e) {
    if (term.options.screenReaderMode && e.inputType === 'insertText' && e.data &&
        !e.isComposing && !pressed) {
      keys.push(encoder.encode(e.data));
    }
    pressed = false;
  }, true);
  document.addEventListener('pointerdown', function () {
    if (activated) return;
    activated = true;
    if (!ended) say(HINT);
  });
  document.addEventListener('mousedown', function (e) {
    if (box.contains(e.target)) return;
    e.preventDefault();
    term.focus();
  });
  document.addEventListener('keydown', function (e) {
    if (e.target === input || e.isComposing || browsersKey(e)) return;
    e.preventDefault();
    term.focus();
    // A character is typed as it is; any other key is handed to the terminal.
    if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
      keys.push(encoder.encode(e.key));
      return;
    }
    const copy = new KeyboardEvent('keydown', e);
    ['keyCode', 'which', 'charCode'].forEach(function (name) {
      Object.defineProperty(copy, name, { value: e[name] });
    });
    input.dispatchEvent(copy);
  });
  if (activated) term.focus();
}
