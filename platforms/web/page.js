// The page around the program: an 80x25 terminal (xterm.js), its key bytes queued for the
// program, its output written to it and announced to screen readers step by step, and a line
// under it that tells a visitor what to do, then how the program ended or why it could not
// start. Inlined into page.html at build time (make_shell.cmake), inside a function of its own.
'use strict';

// ---- The page anew. A page saved with "Save page as, complete" holds what this script made
// the last time (a terminal, an announcement, a status): all of it goes before it starts again.
var box = document.getElementById('terminal');
var statusLine = document.getElementById('status');
var versionLine = document.getElementById('version');
var announcement = document.getElementById('announce');
var notice = document.getElementById('nostart');
box.textContent = '';
announcement.textContent = '';
document.body.removeAttribute('data-status');
document.body.removeAttribute('data-failed');
// Hidden by the script as well as by the page's style, which a host's policy may refuse.
notice.hidden = true;
// The error report's back-trace is read from the browser's stack traces: all of them.
Error.stackTraceLimit = 100;

// Inside another site's frame the page takes no focus of its own: the host's own keys stay the
// host's until the visitor clicks or taps the terminal.
var framed = (function () {
  try {
    return window.self !== window.top;
  } catch (e) {
    return true;
  }
})();
var HINT = 'Bármely billentyű (érintőképernyőn egy koppintás) a következő lapot osztja.';
var FRAMED_HINT = 'Kattintson vagy koppintson a terminálra, és bármely billentyű a következő ' +
  'lapot osztja.';

// ---- The browser's own keys: print, back and forward, reload, find, zoom, a new or closed tab
// or window, the address bar, full screen and the developer tools. The page leaves them to the
// browser, as any page does: the program needs no particular key. Command on a Mac is always the
// browser's.
function browsersKey(e) {
  var k = e.key;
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

// ---- The terminal.
function makeTerminal() {
  Terminal.strings.promptLabel = 'A kártyás program billentyűzete';
  Terminal.strings.tooMuchOutput = '';
  var term = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 1000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
  });
  term.open(box);
  // What a key does, as the keyboard input's description.
  term.textarea.setAttribute('aria-describedby', 'status');
  term.attachCustomKeyEventHandler(function (e) { return !browsersKey(e); });
  return term;
}

// Its rows in the accessibility tree (a screen reader's browse mode reads them); what the
// program writes is announced by the page itself, a step at a time (announcer), so the
// terminal's own announcement of every character is silenced.
function readable(term) {
  term.options.screenReaderMode = true;
  box.querySelectorAll('[aria-live]').forEach(function (e) { e.setAttribute('aria-live', 'off'); });
}

// ---- Each page and each step said once, as lines, in order: at every key wait, the lines the
// program has written since the last one (a new page from its top).
function announcer(term) {
  var from = 0;  // the buffer's line where the next announcement starts
  term.parser.registerCsiHandler({ final: 'J' }, function (params) {
    if (params[0] === 2) from = term.buffer.active.baseY;  // the screen cleared: a new page
    return false;
  });
  return function announce() {
    var b = term.buffer.active;
    var cursor = b.baseY + b.cursorY;
    var lines = [];
    for (var y = Math.min(from, cursor); y < cursor; y++) {
      var text = lineText(y);
      if (text !== '') lines.push(text);
    }
    from = cursor;
    if (lines.length === 0) return;
    afterPaint(function () {
      announcement.replaceChildren.apply(announcement, lines.map(function (text) {
        var p = document.createElement('p');
        p.textContent = text;
        return p;
      }));
    });
  };
}

// ---- The terminal's size. With a mouse, 80 columns by 25 rows in the text size the visitor chose
// (the browser's zoom makes it grow); where they no longer fit, the page scrolls, and the
// cursor's row is kept in view. On a touch screen, where there is no zoom but a pinch, the
// terminal is made for the window as the page opens: the program's lines are all shorter than 50
// columns, so a narrow screen gets fewer columns (80 down to 50) in a legible font (12 pixels or
// more) and as many rows as fill the screen (25 at least). The font goes below 12 pixels only
// where even that does not fit, and never below 6. The program keeps the size it started with:
// later (the phone turned) only the font follows the window.
var touchScreen = window.matchMedia !== undefined && window.matchMedia('(pointer: coarse)').matches;
function sizeToWindow(term) {
  var MIN = 6, LEGIBLE = 12, MAX = 16, NARROWEST = 50;
  // The layout viewport's size: a phone's browser widens the window's own (innerHeight) to show
  // a page wider than the screen.
  function room() {
    var doc = document.documentElement;
    return {
      width: doc.clientWidth - 16,
      height: doc.clientHeight - statusLine.offsetHeight - versionLine.offsetHeight - 32,
    };
  }
  // Columns and rows for the window at the start, from a cell's size per pixel of font.
  function shape() {
    var screenBox = box.querySelector('.xterm-screen');
    if (!screenBox || screenBox.offsetWidth === 0) return;
    var size = term.options.fontSize;
    var cellWidth = screenBox.offsetWidth / term.cols / size;
    var cellHeight = screenBox.offsetHeight / term.rows / size;
    var r = room();
    var font = MAX;
    while (font > LEGIBLE && r.width / (cellWidth * font) < NARROWEST) font--;
    var cols = Math.max(NARROWEST, Math.min(80, Math.floor(r.width / (cellWidth * font))));
    var rows = Math.max(25, Math.floor(r.height / (cellHeight * font)));
    term.options.fontSize = font;
    term.resize(cols, rows);
  }
  function fit() {
    var screenBox = box.querySelector('.xterm-screen');
    if (!screenBox) return;
    var width = room().width, height = room().height;
    for (var i = 0; i < 4; i++) {
      var size = term.options.fontSize;
      var scale = Math.min(width / screenBox.offsetWidth, height / screenBox.offsetHeight);
      var next = Math.max(MIN, Math.min(MAX, Math.floor(size * scale)));
      if (next === size) break;
      term.options.fontSize = next;
    }
  }
  function resized() {
    if (touchScreen) fit();
    cursorInView(term);
  }
  // With a mouse, the cursor is on the top row until the program writes: in view already.
  if (touchScreen) {
    shape();
    resized();
  }
  window.addEventListener('resize', resized);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
  if (document.fonts) document.fonts.ready.then(resized);
}

// The cursor's row inside the window, scrolling the page up or down if need be (never sideways).
function cursorInView(term) {
  var rows = box.querySelector('.xterm-rows');
  var row = rows ? rows.children[term.buffer.active.cursorY] : null;
  if (!row) return;
  var r = row.getBoundingClientRect();
  if (r.bottom > window.innerHeight) {
    window.scrollBy(0, r.bottom - window.innerHeight + 8);
  } else if (r.top < 0) {
    window.scrollBy(0, r.top - 8);
  }
}

// ---- Keys: every byte the terminal sends, in order, until the program takes it. A queue of
// chunks, so that a long paste is taken in pieces without copying the rest each time. Once the
// program has ended, nothing more is kept.
function keyQueue() {
  var chunks = [];
  var head = 0;  // bytes of chunks[0] already taken
  var waiting = 0;
  var waiter = null;
  var timer = null;
  var closed = false;
  function wake() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    var w = waiter;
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
      var out = new Uint8Array(Math.min(room, waiting));
      var n = 0;
      while (n < out.length) {
        var chunk = chunks[0];
        var part = Math.min(out.length - n, chunk.length - head);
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
    close: function () {
      closed = true;
      chunks = [];
      head = 0;
      waiting = 0;
    },
  };
}

// ---- Where keys come from: the terminal's bytes; a tap or a pen's touch anywhere on a touch
// screen, where there may be no keyboard, is one ordinary key (Enter). A click anywhere on the
// page keeps the keys going to the terminal, and a key typed while something else has the focus
// is handed to it. The browser's own keys are never taken.
var activated = !framed;
function connectKeys(term, keys) {
  var encoder = new TextEncoder();
  term.onData(function (data) { keys.push(encoder.encode(data)); });
  term.onBinary(function (data) {
    keys.push(Array.prototype.map.call(data, function (c) { return c.charCodeAt(0) & 255; }));
  });
  document.addEventListener('pointerup', function (e) {
    if (e.pointerType === 'touch' || e.pointerType === 'pen') keys.push([13]);
  });
  // Screen-reader support leaves text inserted without a key press (an input method's commit,
  // an on-screen keyboard) to the page: it is typed all the same, once. Before that support is
  // on (the start's first task), the terminal types it itself.
  var input = term.textarea;
  var pressed = false;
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
    var copy = new KeyboardEvent('keydown', e);
    ['keyCode', 'which', 'charCode'].forEach(function (name) {
      Object.defineProperty(copy, name, { value: e[name] });
    });
    input.dispatchEvent(copy);
  });
  if (activated) term.focus();
}

// ---- The line under the terminal.
var ended = false;
var startFailed = false;
function say(text) { statusLine.textContent = text; }
// Told once the terminal shows all that the program wrote.
function end(status) {
  if (ended) return;
  ended = true;
  keys.close();
  term.write('', function () {
    say('A program véget ért, kilépési kód: ' + status + '.');
    document.body.setAttribute('data-status', String(status));
    readerSoon();
  });
}
// Before the program runs: WebAssembly missing or refused (a Content-Security-Policy without
// 'wasm-unsafe-eval'), or too little memory. The visitor is told why, in the page's language;
// the browser's own words stay in the data-failed attribute.
function cannotStart(cause) {
  if (ended) return;
  ended = true;
  startFailed = true;
  keys.close();
  var text = String(cause && cause.message ? cause.message : cause);
  var why;
  if (typeof WebAssembly !== 'object') {
    why = 'ez a böngésző nem futtat WebAssembly-kódot';
  } else if (/wasm|unsafe-eval|Content.Security|CSP|compil/i.test(text)) {
    why = 'a böngésző vagy a kiszolgáló (Content-Security-Policy) nem engedi lefordítani a ' +
      'WebAssembly-kódját';
  } else if (/memory/i.test(text)) {
    why = 'nincs hozzá elég memória';
  } else {
    why = 'hiba történt';
  }
  say('A program nem tudott elindulni: ' + why + '.');
  document.body.setAttribute('data-failed', text);
}
// A host whose policy allows the scripts but refuses the page's styles: the program runs, but
// its terminal cannot be drawn as it should. Said as it is, before the hint. A page in a frame
// that is not shown (display: none) may have no computed style at all (Firefox gives empty
// values): nothing is known there, and nothing is said.
function stylesRefused() {
  var margin = getComputedStyle(box).marginTop;
  return margin !== '' && margin !== '8px';
}
function hint() {
  var text = activated ? HINT : FRAMED_HINT;
  if (stylesRefused()) {
    text = 'A kiszolgáló nem engedi az oldal stílusait (Content-Security-Policy, style-src), ' +
      'ezért a terminál nem jelenik meg rendesen. ' + text;
  }
  return text;
}

// ---- A trap of the program's WebAssembly arrives as a JavaScript error: the program itself
// turns it into its run-time error and report, from the trap's message and the code offsets of
// its stack trace. The end of the program (an exit, or the unwinding after it) is no error, nor
// is what follows a start that failed, which the status line has told.
function isExit(e) {
  return e === 'unwind' || (e !== null && typeof e === 'object' && e.name === 'ExitStatus');
}
function onError(e) {
  if (isExit(e) || startFailed) return true;
  if (ended || !Module.calledRun) return false;
  var stack = String(e && e.stack ? e.stack : '');
  var message = String(e && e.message ? e.message : e);
  try {
    // The program's own stack is gone with the trap: the report starts from its top again.
    Module.stackRestore(Module._emscripten_stack_get_base());
    Module.kartyasWasmFrames(stack).forEach(function (f) { Module._kartyas_fault_frame(f); });
    Module.stringToUTF8(message, Module._kartyas_trap_message(), 256);
    Module._kartyas_trap(e instanceof RangeError ? 1 : 0);
  } catch (x) {
    if (!isExit(x)) end('?');
  }
  return true;
}
window.addEventListener('error', function (ev) {
  if (onError(ev.error)) ev.preventDefault();
});
window.addEventListener('unhandledrejection', function (ev) {
  if (onError(ev.reason)) ev.preventDefault();
});

// Once the next frame is drawn: the terminal draws in an animation frame, and what the page asks
// for here comes after it, in a task of its own.
function afterPaint(fn) {
  requestAnimationFrame(function () { setTimeout(fn, 0); });
}

// What the terminal shows, as text (trailing blanks removed): for the page's tests and
// benchmark, the announcements, and any script that reads the page.
function lineText(y) {
  var line = term.buffer.active.getLine(y);
  return line === undefined ? '' : line.translateToString(true).replace(/\s+$/, '');
}

// ---- The start. The program's WebAssembly is being compiled already (compile.js). The
// terminal's reader support (its rows in the accessibility tree) costs about as much as opening
// the terminal, so it comes once the first screen is shown, in a task of its own (readerSoon):
// until then there is nothing to read.
var term = makeTerminal();
var keys = keyQueue();
var announce = announcer(term);
connectKeys(term, keys);
sizeToWindow(term);
say(hint());
var readerOn = false;
function readerSoon() {
  if (readerOn) return;
  readerOn = true;
  afterPaint(function () { readable(term); });
}

window.kartyasPage = {
  screen: function () {
    var rows = [];
    for (var y = 0; y < term.rows; y++) rows.push(lineText(term.buffer.active.viewportY + y));
    return rows;
  },
  line: lineText,
  size: function () { return { columns: term.cols, rows: term.rows, font: term.options.fontSize }; },
};

// At a key wait: everything written is on the screen; it is announced and kept in view, once the
// terminal has drawn it (so that the page's own changes do not hold up the drawing).
function waiting() {
  term.write('', function () {
    announce();
    afterPaint(function () { cursorInView(term); });
    readerSoon();
  });
}

// What the program reaches of the page (runtime/os/web/os.cpp, platforms/web/choose.cpp).
window.Module = {
  // The module compile.js compiled, instantiated with the program's script's imports; where it
  // was refused, the visitor is told why. What the program does once it runs (it starts inside
  // receive) is no failure to start: its errors and its end go where they always go.
  instantiateWasm: window.kartyasCompiled && function (imports, receive) {
    var module = window.kartyasModule;
    if (module) {
      // Compiled already: the program starts as soon as this script has run, before the
      // terminal is first drawn. It starts in a promise's callback, as it would after a wait,
      // so that its errors reach the page as they always do (an engine may hide an error thrown
      // in a page's script from the page's error handler).
      var instance = new WebAssembly.Instance(module, imports);
      Promise.resolve().then(function () { receive(instance, module); });
      return {};
    }
    window.kartyasCompiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        return [instance, module];
      });
    }).then(function (ready) { receive(ready[0], ready[1]); }, cannotStart);
    return {};
  },
  kartyas: {
    write: function (bytes) { term.write(bytes); },
    columns: function () { return term.cols; },
    rows: function () { return term.rows; },
    keysWaiting: keys.waiting,
    takeKeys: keys.take,
    waitKeys: function (ms) { return keys.wait(ms, waiting); },
    end: end,
  },
  print: function (text) { console.log(text); },
  // A start that failed has been told in the status line: not again in the console.
  printErr: function (text) { if (!startFailed) console.error(text); },
  onAbort: function (what) { if (!Module.calledRun) cannotStart(what); },
  onExit: function (status) { end(status); },
};
