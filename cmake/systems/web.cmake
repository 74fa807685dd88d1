# web: a page with xterm.js; runtime/os/web/ and platforms/web/.
set(KARTYAS_POSIX OFF)
