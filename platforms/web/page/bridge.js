// The page's script, part 6 of 6: the start, and the bridge to the program (what
// runtime/os/web/os.cpp and platforms/web/choose.cpp reach of the page).

// ---- The terminal.
function makeTerminal() {
  Terminal.strings.promptLabel = 'A kártyás program billentyűzete';
  Terminal.strings.tooMuchOutput = '';
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 1000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
  });
  // Not seen until the program's first screen is written (firstScreenShown): a visitor never
  // sees an empty terminal first, however long the program takes to start. Transparent, not
  // hidden: laid out and measured as it opens, and its keyboard input takes the focus.
  box.style.opacity = '0';
  terminal.open(box);
  // What a key does, as the keyboard input's description.
  terminal.textarea.setAttribute('aria-describedby', 'status');
  terminal.attachCustomKeyEventHandler(function (e) {
    if (browsersKey(e)) return false;
    // Enter once the program has ended: a new run. Not a key held down from the run before, and
    // not a key of the new run (no keypress made of it).
    if (e.type === 'keydown' && e.key === 'Enter' && !e.repeat && !e.ctrlKey && !e.altKey &&
        !e.metaKey && !e.shiftKey && dealAgain()) {
      e.preventDefault();
      return false;
    }
    return true;
  });
  return terminal;
}

// ---- The start. The program's WebAssembly is being compiled already (compile.js).
term = makeTerminal();
keys = keyQueue();
const announce = announcer(term);
connectKeys(term, keys);
sizeToWindow(term);
// The first screen, written: the terminal is shown with it, the hint under it and the footer,
// in the frame that draws it (the terminal draws its rows in an animation frame of its own,
// asked for by the writing; where it has drawn them already, asked for again), so that the
// page's first full paint is its largest. Drawn again needlessly, its rows would be new
// elements, painted a frame later: the page's largest paint a frame later. What waits for it, in
// a task of its own a frame after it is drawn: the terminal's reader support (its rows in the
// accessibility tree), which costs about as much as opening the terminal; until then there is
// nothing to read. A program that has ended by then has said so instead of the hint.
function firstScreenShown() {
  if (shown) return;
  shown = true;
  let done = false;
  const drawn = term.onRender(function () {
    drawn.dispose();
    done = true;
    box.style.opacity = '';
    document.documentElement.classList.remove('opening');
    if (!ended) say(hint());
    // Not in the task just after the frame: the reader support draws the rows anew, and rows
    // taken out before the browser has shown the frame are no longer its largest paint, which
    // then waits for the new ones.
    afterPaint(function () { afterPaint(function () { readable(term); }); });
  });
  // After the terminal's own frame callback, where it has one: asked for before this one.
  requestAnimationFrame(function () {
    if (!done) term.refresh(0, term.rows - 1);
  });
}

window.kartyasPage = {
  screen: function () {
    const rows = [];
    for (let y = 0; y < term.rows; y++) rows.push(lineText(term.buffer.active.viewportY + y));
    return rows;
  },
  line: lineText,
  size: function () { return { columns: term.cols, rows: term.rows, font: term.options.fontSize }; },
  cursor: function () { return term.buffer.active.cursorY; },
  // The run's module object: what the program's script made of it.
  program: function () { return program; },
};

// At a key wait: everything written is on the screen; it is announced and kept in view, once the
// terminal has drawn it (so that the page's own changes do not hold up the drawing).
function waiting() {
  term.write('', function () {
    announce();
    afterPaint(function () { cursorInView(term); });
    firstScreenShown();
  });
}

// ---- A run of the program: a new instance of its module (compiled once, compile.js), with
// what it reaches of the page (runtime/os/web/os.cpp, platforms/web/choose.cpp).
function settings() {
  return {
    // The module compile.js compiled, instantiated with the program's script's imports; where it
    // was refused, the visitor is told why. What the program does once it runs (it starts inside
    // receive) is no failure to start: its errors and its end go where they always go.
    instantiateWasm: window.kartyasCompiled && function (imports, receive) {
      const module = window.kartyasModule;
      if (module) {
        // Compiled already: the program starts as soon as this script has run, before the
        // terminal is first drawn. It starts in a promise's callback, as it would after a wait,
        // so that its errors reach the page as they always do (an engine may hide an error
        // thrown in a page's script from the page's error handler).
        const instance = new WebAssembly.Instance(module, imports);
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
    onAbort: function (what) { if (!program.calledRun) cannotStart(what); },
    onExit: function (status) { end(status); },
  };
}
function run() {
  if (typeof kartyasProgram !== 'function') {
    cannotStart('the program\'s script did not run');
    return;
  }
  program = settings();
  // A start that failed rejects the run's promise as well: told by onAbort or cannotStart.
  kartyasProgram(program).catch(function () {});
}

// Once the end has been told (the button is shown with it): a new run in place, on a terminal
// made new, as a new process would start (the keys typed after the end are not kept for it).
// True where it started.
function dealAgain() {
  if (again.hidden) return false;
  ended = false;
  shown = false;
  again.hidden = true;
  document.body.removeAttribute('data-status');
  say('');
  term.reset();
  keys.open();
  term.focus();
  run();
  return true;
}
again.addEventListener('click', dealAgain);

run();
