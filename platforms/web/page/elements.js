// The page's script, part 1 of 6: the page's elements, made anew, and the state that the parts
// share. The parts (page/*.js, in the order page.cmake lists them) are one script at build time
// (make_shell.cmake), inside a function of its own.
'use strict';

// ---- The page anew. A page saved with "Save page as, complete" holds what this script made
// the last time (a terminal, an announcement, a status): all of it goes before it starts again.
const box = document.getElementById('terminal');
const statusLine = document.getElementById('status');
const versionLine = document.getElementById('version');
const announcement = document.getElementById('announce');
const notice = document.getElementById('nostart');
const again = document.getElementById('again');
box.textContent = '';
announcement.textContent = '';
document.body.removeAttribute('data-status');
document.body.removeAttribute('data-failed');
// Hidden by the script as well as by the page's style, which a host's policy may refuse.
notice.hidden = true;
again.hidden = true;
// The error report's back-trace is read from the browser's stack traces: all of them.
Error.stackTraceLimit = 100;

// Inside another site's frame the page takes no focus of its own: the host's own keys stay the
// host's until the visitor clicks or taps the terminal.
const framed = (function () {
  try {
    return window.self !== window.top;
  } catch (e) {
    return true;
  }
})();
const HINT = 'Bármely billentyű vagy koppintás: a következő lap.';
const FRAMED_HINT = 'Kattintson vagy koppintson a terminálra, és bármely billentyű a következő ' +
  'lapot osztja.';

// What the parts share, set as the page starts (bridge.js) and ends (status.js).
let term = null;  // the terminal (xterm.js)
let program = null;  // the program's run: the module object its script made for it (bridge.js)
let keys = null;  // the key bytes the program has not taken yet (keys.js)
let ended = false;  // the program has ended, or could not start
let startFailed = false;  // it could not start: the status line has said why
let activated = !framed;  // the keys go to the terminal (in a frame: once the visitor has clicked)
let shown = false;  // the first screen has been shown (the program's first wait, or its end)

// Once the next frame is drawn: the terminal draws in an animation frame, and what the page asks
// for here comes after it, in a task of its own.
function afterPaint(fn) {
  requestAnimationFrame(function () { setTimeout(fn, 0); });
}
