// The program's WebAssembly, compiled as soon as the page has it: this runs before xterm.js and
// the page's script are read, and the browser compiles off the main thread meanwhile, so that the
// program is ready as soon as the terminal is. The module's bytes stand in the page as base64
// text (the element #program). window.kartyasCompiled is the promise of the module, or null
// where there is no WebAssembly (the page then says so).
'use strict';
// Scripts run: the notice that they are refused is not laid out even once; the page is opening
// (page/bridge.js shows it whole with the program's first screen).
document.documentElement.classList.add('started', 'opening');
window.kartyasCompiled = null;
if (typeof WebAssembly === 'object') {
  window.kartyasCompiled = new Promise(function (resolve) {
    var base64 = document.getElementById('program').textContent;
    var bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(base64);
    } else {
      // Older browsers: a byte a character (about 10 ms of the start where the above is there).
      var text = atob(base64);
      bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    }
    resolve(WebAssembly.compile(bytes));
  });
  // Compiled while the page was still being read: the program can start at once (page/bridge.js).
  // Refused (a policy without 'wasm-unsafe-eval'): told by the page once it runs, not as an
  // unhandled rejection meanwhile.
  window.kartyasCompiled.then(function (module) { window.kartyasModule = module; }, function () {});
}
