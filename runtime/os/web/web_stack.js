// Code locations in the web page: the offsets of the program's WebAssembly frames in the
// browser's own stack trace ("wasm-function[7]:0x1a2b"), innermost first. Frames of the page's
// script (the wrappers around each call out of the program) are skipped, so level 0 is always
// the program's function.
// The one reader of these frames: the page hands a trap's stack trace to it too
// (Module.kartyasWasmFrames). An engine whose traces give no offsets gives no frames.
mergeInto(LibraryManager.library, {
  $kartyasWasmFrames__postset: 'Module["kartyasWasmFrames"] = kartyasWasmFrames;',
  $kartyasWasmFrames: function (stack) {
    var frames = [];
    var re = /\bwasm-function\[\d+\]:0x([0-9a-f]+)/;
    String(stack === undefined ? new Error().stack : stack).split('\n').forEach(function (line) {
      var m = re.exec(line);
      if (m) frames.push(parseInt(m[1], 16));
    });
    return frames;
  },

  // __builtin_return_address(level): frame 0 is the function that asks, 1 its caller.
  emscripten_return_address__deps: ['$kartyasWasmFrames'],
  emscripten_return_address: function (level) {
    var frames = kartyasWasmFrames();
    return frames.length > level + 1 ? frames[level + 1] : 0;
  },

  // The return addresses of the calls on the program's stack, innermost first.
  kartyas_js_stack__deps: ['$kartyasWasmFrames'],
  kartyas_js_stack: function (buffer, max) {
    var frames = kartyasWasmFrames();
    var n = Math.min(frames.length, max);
    for (var i = 0; i < n; i++) HEAPU32[(buffer >> 2) + i] = frames[i];
    return n;
  },
});
