// The page's script, part 4 of 6: the terminal's size, and the cursor's row in view.

// ---- The terminal's size. With a mouse, 80 columns by 25 rows in the text size the visitor chose
// (the browser's zoom makes it grow); where they no longer fit, the page scrolls, and the
// cursor's row is kept in view. On a touch screen, where there is no zoom but a pinch, the
// terminal is made for the window as the page opens: the program's lines are all shorter than 50
// columns, so a narrow screen gets fewer columns (80 down to 50) in a legible font (12 pixels or
// more) and as many rows as fill the screen (25 at least). The font goes below 12 pixels only
// where even that does not fit, and never below 6. The program keeps the size it started with:
// later (the phone turned) only the font follows the window.
const touchScreen = window.matchMedia !== undefined && window.matchMedia('(pointer: coarse)').matches;
function sizeToWindow(term) {
  const MIN = 6, LEGIBLE = 12, MAX = 16, NARROWEST = 50;
  // The layout viewport's size: a phone's browser widens the window's own (innerHeight) to show
  // a page wider than the screen.
  function room() {
    const doc = document.documentElement;
    return {
      width: doc.clientWidth - 16,
      height: doc.clientHeight - statusLine.offsetHeight - versionLine.offsetHeight - 32,
    };
  }
  // Columns and rows for the window at the start, from a cell's size per pixel of font.
  function shape() {
    const screenBox = box.querySelector('.xterm-screen');
    if (!screenBox || screenBox.offsetWidth === 0) return;
    const size = term.options.fontSize;
    const cellWidth = screenBox.offsetWidth / term.cols / size;
    const cellHeight = screenBox.offsetHeight / term.rows / size;
    const r = room();
    let font = MAX;
    while (font > LEGIBLE && r.width / (cellWidth * font) < NARROWEST) font--;
    const cols = Math.max(NARROWEST, Math.min(80, Math.floor(r.width / (cellWidth * font))));
    const rows = Math.max(25, Math.floor(r.height / (cellHeight * font)));
    term.options.fontSize = font;
    term.resize(cols, rows);
  }
  function fit() {
    const screenBox = box.querySelector('.xterm-screen');
    if (!screenBox) return;
    const width = room().width, height = room().height;
    for (let i = 0; i < 4; i++) {
      const size = term.options.fontSize;
      const scale = Math.min(width / screenBox.offsetWidth, height / screenBox.offsetHeight);
      const next = Math.max(MIN, Math.min(MAX, Math.floor(size * scale)));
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
function cursorInView(term) {
  const rows = box.querySelector('.xterm-rows');
  const row = rows ? rows.children[term.buffer.active.cursorY] : null;
  if (!row) return;
  const r = row.getBoundingClientRect();
  if (r.bottom > window.innerHeight) {
    window.scrollBy(0, r.bottom - window.innerHeight + 8);
  } else if (r.top < 0) {
    window.scrollBy(0, r.top - 8);
  }
}
