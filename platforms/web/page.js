// The page around the program: an 80x25 terminal (xterm.js) fitted to the window, its key bytes
// queued for the program, its output written to it, and a line under it that tells a visitor
// what to do, then how the program ended or why it could not start. Inlined into page.html at
// build time (make_shell.cmake), inside a function of its own.
'use strict';

document.documentElement.classList.add('started');
// The error report's back-trace is read from the browser's stack traces: all of them.
Error.stackTraceLimit = 100;
var HINT = 'Bármely billentyű (érintőképernyőn egy koppintás) a következő lapot osztja.';
var box = document.getElementById('terminal');
var statusLine = document.getElementById('status');
var versionLine = document.getElementById('version');

// ---- The terminal, read to screen readers too: each new line is announced.
function makeTerminal() {
  Terminal.strings.promptLabel = 'A kártyás program billentyűzete';
  Terminal.strings.tooMuchOutput = 'Túl sok kimenet, nem olvasható fel';
  var term = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 1000,
    screenReaderMode: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
  });
  term.open(box);
  return term;
}

// ---- The terminal fitted to the window, whenever the window changes (a narrower window, a
// phone turned, a zoom): all 80 columns across and all 25 rows down, so that the newest rows
// and the cursor are in view. Below the smallest size the page scrolls to the rest.
function fitToWindow(term) {
  var MIN = 6, MAX = 16;
  function fit() {
    var screenBox = box.querySelector('.xterm-screen');
    if (!screenBox) return;
    var width = document.documentElement.clientWidth - 16;
    var height = window.innerHeight - statusLine.offsetHeight - versionLine.offsetHeight - 32;
    for (var i = 0; i < 4; i++) {
      var size = term.options.fontSize;
      var scale = Math.min(width / screenBox.offsetWidth, height / screenBox.offsetHeight);
      var next = Math.max(MIN, Math.min(MAX, Math.floor(size * scale)));
      if (next === size) break;
      term.options.fontSize = next;
    }
  }
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  if (document.fonts) document.fonts.ready.then(fit);
}

// ---- Keys: every byte the terminal sends, in order, until the program takes it. A queue of
// chunks, so that a long paste is taken in pieces without copying the rest each time.
function keyQueue() {
  var chunks = [];
  var head = 0;  // bytes of chunks[0] already taken
  var waiting = 0;
  var waiter = null;
  var timer = null;
  function wake() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    var w = waiter;
    waiter = null;
    if (w) w();
  }
  return {
    push: function (bytes) {
      if (bytes.length === 0) return;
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
    // Resolves once key bytes wait; only the lone-Esc wait sets a timer.
    wait: function (ms) {
      if (waiting > 0) return Promise.resolve();
      return new Promise(function (resolve) {
        waiter = resolve;
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },
  };
}

// ---- Where keys come from: the terminal's bytes; a tap on a touch screen, where there may be
// no keyboard, is one ordinary key (Enter). A click anywhere on the page keeps the keys going
// to the terminal, and a key typed while something else has the focus is handed to it.
function connectKeys(term, keys) {
  var encoder = new TextEncoder();
  term.onData(function (data) { keys.push(encoder.encode(data)); });
  term.onBinary(function (data) {
    keys.push(Array.prototype.map.call(data, function (c) { return c.charCodeAt(0) & 255; }));
  });
  box.addEventListener('pointerup', function (e) {
    if (e.pointerType === 'touch') keys.push([13]);
  });
  // Screen-reader support leaves text inserted without a key press (an input method's commit,
  // an on-screen keyboard) to the page: it is typed all the same, once.
  var input = term.textarea;
  var pressed = false;
  input.addEventListener('keydown', function () { pressed = false; }, true);
  input.addEventListener('keypress', function () { pressed = true; }, true);
  input.addEventListener('input', function (e) {
    if (e.inputType === 'insertText' && e.data && !e.isComposing && !pressed) {
      keys.push(encoder.encode(e.data));
    }
    pressed = false;
  }, true);
  document.addEventListener('mousedown', function (e) {
    if (box.contains(e.target)) return;
    e.preventDefault();
    term.focus();
  });
  document.addEventListener('keydown', function (e) {
    if (e.target === input || e.isComposing) return;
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
  term.focus();
}

// ---- The line under the terminal.
var ended = false;
function say(text) { statusLine.textContent = text; }
function end(status) {
  if (ended) return;
  ended = true;
  say('A program véget ért, kilépési kód: ' + status + '.');
  document.body.setAttribute('data-status', String(status));
}
// Before the program runs: WebAssembly missing or refused (a Content-Security-Policy without
// 'wasm-unsafe-eval'), or too little memory. The visitor is told, with the browser's words.
function cannotStart(cause) {
  if (ended) return;
  ended = true;
  var text = String(cause && cause.message ? cause.message : cause);
  var why;
  if (typeof WebAssembly !== 'object') {
    why = 'ez a böngésző nem futtat WebAssembly-kódot';
  } else if (/wasm|unsafe-eval|Content.Security|CSP|compil/i.test(text)) {
    why = 'a böngésző vagy a kiszolgáló (Content-Security-Policy) nem engedi lefordítani a WebAssembly-kódját';
  } else if (/memory/i.test(text)) {
    why = 'nincs hozzá elég memória';
  } else {
    why = 'hiba történt';
  }
  say('A program nem tudott elindulni: ' + why + '. (' + text + ')');
  document.body.setAttribute('data-failed', text);
}

// ---- A trap of the program's WebAssembly arrives as a JavaScript error: the program itself
// turns it into its run-time error and report, from the trap's message and the code offsets of
// its stack trace. The end of the program (an exit, or the unwinding after it) is no error.
function isExit(e) {
  return e === 'unwind' || (e !== null && typeof e === 'object' && e.name === 'ExitStatus');
}
function onError(e) {
  if (isExit(e)) return true;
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

var term = makeTerminal();
var keys = keyQueue();
connectKeys(term, keys);
fitToWindow(term);
say(HINT);

// What the terminal shows, as text (trailing blanks removed): for the page's tests and
// benchmark, and any script that reads the page.
function lineText(y) {
  var line = term.buffer.active.getLine(y);
  return line === undefined ? '' : line.translateToString(true).replace(/\s+$/, '');
}
window.kartyasPage = {
  screen: function () {
    var rows = [];
    for (var y = 0; y < term.rows; y++) rows.push(lineText(term.buffer.active.viewportY + y));
    return rows;
  },
  line: lineText,
};

// What the program reaches of the page (runtime/os/web/os.cpp, platforms/web/choose.cpp).
window.Module = {
  kartyas: {
    write: function (bytes) { term.write(bytes); },
    columns: function () { return term.cols; },
    rows: function () { return term.rows; },
    keysWaiting: keys.waiting,
    takeKeys: keys.take,
    waitKeys: keys.wait,
    end: end,
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  onAbort: function (what) { if (!Module.calledRun) cannotStart(what); },
  onExit: function (status) { end(status); },
};
