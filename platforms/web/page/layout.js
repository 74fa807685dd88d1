// The page's script, part 4 of 6: the terminal's size, and the cursor's row in view.

// ---- The terminal's size. With a mouse, 80 columns by 25 rows in the text size the visitor chose
// (the browser's zoom makes it grow); where they no longer fit, the page scrolls, and the
// cursor's row is kept in view. On a touch screen the terminal is made for the window as the page
// opens: the program's widest line is 47 columns, so a narrow screen gets fewer columns (80 down
// to 47) in the largest font up to 16 pixels that shows them, and as many rows as fill the screen
// in that font, 25 at least. That is 12 pixels or more wherever 47 columns fit in it (a screen
// 360 pixels wide and up); only a narrower one gets less, never below 6. The program keeps the
// size it started with: later (the phone turned, an on-screen keyboard up or down) the font
// follows the window's width alone, as large as shows every column, but never smaller than
// shows the widest line at 12 pixels; where the rows are taller than the window, the page
// scrolls to keep the cursor's row in view, as it does with a mouse.
const touchScreen = window.matchMedia !== undefined && window.matchMedia('(pointer: coarse)').matches;
function sizeToWindow(term) {
  const MIN = 6, LEGIBLE = 12, MAX = 16, WIDEST = 47;
  // The layout viewport's size: a phone's browser widens the window's own (innerHeight) to show
  // a page wider than the screen.
  function room() {
    const doc = document.documentElement;
    return {
      width: doc.clientWidth - 16,
      height: doc.clientHeight - statusLine.offsetHeight - versionLine.offsetHeight - 32,
    };
  }
  // The font for the window's width: the largest that shows every column, or at least the one
  // that shows the widest line in a legible size, within MIN and MAX. `perFont` is a column's
  // width for each pixel of font.
  function fontFor(width, perFont) {
    const every = Math.floor(width / (perFont * term.cols));
    const widest = Math.floor(width / (perFont * WIDEST));
    return Math.max(MIN, Math.min(MAX, Math.max(every, Math.min(LEGIBLE, widest))));
  }
  // Columns and rows for the window at the start: the font from a cell's width per pixel of font
  // (at the size the terminal opened with), then the columns and rows from the cell of that font,
  // as drawn (a cell is whole device pixels, so its size is not quite in proportion to the font).
  function shape() {
    const screenBox = box.querySelector('.xterm-screen');
    if (!screenBox || screenBox.offsetWidth === 0) return;
    const r = room();
    const perFont = screenBox.offsetWidth / term.cols / term.options.fontSize;
    term.options.fontSize = Math.max(MIN, Math.min(MAX, Math.floor(r.width / (perFont * WIDEST))));
    lineUnder();
    const cellWidth = screenBox.offsetWidth / term.cols;
    const cellHeight = screenBox.offsetHeight / term.rows;
    const cols = Math.max(WIDEST, Math.min(80, Math.floor(r.width / cellWidth)));
    const rows = Math.max(25, Math.floor(room().height / cellHeight));
    term.resize(cols, rows);
  }
  // The font for the window's width now, from the terminal's width as drawn (a cell is whole
  // device pixels, so its width for each pixel of font differs a little from size to size).
  function fit() {
    const screenBox = box.querySelector('.xterm-screen');
    if (!screenBox || screenBox.offsetWidth === 0) return;
    const width = room().width;
    for (let i = 0; i < 4; i++) {
      const size = term.options.fontSize;
      const next = fontFor(width, screenBox.offsetWidth / term.cols / size);
      if (next === size) break;
      term.options.fontSize = next;
    }
  }
  // The line under the terminal in the terminal's own size, 14 pixels at most: on a phone it
  // reads as the terminal does, and is never a larger paint than the terminal's rows.
  function lineUnder() {
    statusLine.style.fontSize = Math.min(14, term.options.fontSize) + 'px';
  }
  function resized() {
    if (touchScreen) {
      fit();
      lineUnder();
    }
    cursorInView(term);
  }
  // With a mouse, the cursor is on the top row until the program writes: in view already.
  if (touchScreen) {
    shape();
    resized();
  }
  window.addEventListener('resize', resized);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
  // With a mouse, fonts ready before the first screen change nothing that its wait does not put
  // right (it keeps the cursor in view); measured then, the page would be laid out once for the
  // measure and again when the terminal is first drawn.
  if (document.fonts) {
    document.fonts.ready.then(function () {
      if (touchScreen || shown) resized();
    });
  }
}

// The cursor's row inside the window, scrolling the page up or down if need be (never sideways).
// The window is what the visitor sees of it: above an on-screen keyboard that covers part of the
// page without making it shorter (the visual viewport), where the browser tells.
function cursorInView(term) {
  const rows = box.querySelector('.xterm-rows');
  const row = rows ? rows.children[term.buffer.active.cursorY] : null;
  if (!row) return;
  const r = row.getBoundingClientRect();
  const view = window.visualViewport;
  const top = view ? view.offsetTop : 0;
  const bottom = view ? view.offsetTop + view.height : window.innerHeight;
  if (r.bottom > bottom) {
    window.scrollBy(0, r.bottom - bottom + 8);
  } else if (r.top < top) {
    window.scrollBy(0, r.top - top - 8);
  }
}
