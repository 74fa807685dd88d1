// The page's script, part 5 of 6: the line under the terminal, and how the program ended or
// why it could not start; a trap of the program's WebAssembly.

// ---- The line under the terminal.
function say(text) { statusLine.textContent = text; }
// Told once the terminal shows all that the program wrote.
function end(status) {
  if (ended) return;
  ended = true;
  keys.close();
  term.write('', function () {
    say('A program véget ért, kilépési kód: ' + status + '.');
    document.body.setAttribute('data-status', String(status));
    again.hidden = false;
    firstScreenShown();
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
  const text = String(cause && cause.message ? cause.message : cause);
  let why;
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
  box.style.opacity = '';
  document.documentElement.classList.remove('opening');
  document.body.setAttribute('data-failed', text);
}
// A host whose policy allows the scripts but refuses the page's styles: the program runs, but
// its terminal cannot be drawn as it should. Said as it is, before the hint. A page in a frame
// that is not shown (display: none) may have no computed style at all (Firefox gives empty
// values): nothing is known there, and nothing is said.
function stylesRefused() {
  const margin = getComputedStyle(box).marginTop;
  return margin !== '' && margin !== '8px';
}
function hint() {
  let text = activated ? HINT : FRAMED_HINT;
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
  if (ended || !program || !program.calledRun) return false;
  const stack = String(e && e.stack ? e.stack : '');
  const message = String(e && e.message ? e.message : e);
  try {
    // The program's own stack is gone with the trap: the report starts from its top again.
    program.stackRestore(program._emscripten_stack_get_base());
    program.kartyasWasmFrames(stack).forEach(function (f) { program._kartyas_fault_frame(f); });
    program.stringToUTF8(message, program._kartyas_trap_message(), 256);
    program._kartyas_trap(e instanceof RangeError ? 1 : 0);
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
