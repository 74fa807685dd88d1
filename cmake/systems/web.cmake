# web: a page with xterm.js; runtime/os/web/ and platforms/web/.
set(KARTYAS_SYSTEM_NAME Emscripten)  # the toolchains' CMAKE_SYSTEM_NAME that builds for it
if(KARTYAS_NAME_ONLY)
  return()
endif()
set(KARTYAS_POSIX OFF)
# The page's module as small as it can be: optimised for size, with link-time optimisation, and
# without run-time type information (nothing asks for a type at run time).
add_compile_options(-Oz -flto -fno-rtti)
