// The page's script, part 3 of 6: what the terminal shows, as text, for screen readers and
// for the page's tests.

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
  let from = 0;  // the buffer's line where the next announcement starts
  term.parser.registerCsiHandler({ final: 'J' }, function (params) {
    if (params[0] === 2) from = term.buffer.active.baseY;  // the screen cleared: a new page
    return false;
  });
  return function announce() {
    const b = term.buffer.active;
    const cursor = b.baseY + b.cursorY;
    const lines = [];
    for (let y = Math.min(from, cursor); y < cursor; y++) {
      const text = lineText(y);
      if (text !== '') lines.push(text);
    }
    from = cursor;
    if (lines.length === 0) return;
    afterPaint(function () {
      announcement.replaceChildren.apply(announcement, lines.map(function (text) {
        const p = document.createElement('p');
        p.textContent = text;
        return p;
      }));
    });
  };
}

// What the terminal shows, as text (trailing blanks removed): for the page's tests and
// benchmark, the announcements, and any script that reads the page.
function lineText(y) {
  const line = term.buffer.active.getLine(y);
  return line === undefined ? '' : line.translateToString(true).replace(/\s+$/, '');
}
