# The web build's toolchain: emscripten's own CMake toolchain, from wherever emscripten is.
# EMSCRIPTEN names its folder, or emsdk's EMSDK the folder emsdk installed; otherwise Debian's.
if(DEFINED ENV{EMSCRIPTEN})
  set(KARTYAS_EMSCRIPTEN $ENV{EMSCRIPTEN})
elseif(DEFINED ENV{EMSDK})
  set(KARTYAS_EMSCRIPTEN $ENV{EMSDK}/upstream/emscripten)
else()
  set(KARTYAS_EMSCRIPTEN /usr/share/emscripten)
endif()
include(${KARTYAS_EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake)
