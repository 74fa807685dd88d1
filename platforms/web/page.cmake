# The web page: one HTML file that holds the program (WebAssembly, embedded), its own script
# (page.js), xterm.js and its style sheet, made from page.html with xterm.js as npm installed it (run `npm ci` first), by
# make_shell.cmake at build time.
set(KARTYAS_XTERM_DIR ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm
    CACHE PATH "xterm.js as npm installed it")
foreach(part lib/xterm.js css/xterm.css)
  if(NOT EXISTS ${KARTYAS_XTERM_DIR}/${part})
    message(FATAL_ERROR "${KARTYAS_XTERM_DIR}/${part} is missing: run `npm ci` in ${PROJECT_SOURCE_DIR}")
  endif()
endforeach()

# Cached, so that kartyas_web_page() sees it from every folder that makes a page.
set(KARTYAS_SHELL ${CMAKE_BINARY_DIR}/page_shell.html CACHE INTERNAL "the page around a program")
# Made at build time: an edit of the page rebuilds it, and relinks each page, without configuring
# again.
add_custom_command(
  OUTPUT ${KARTYAS_SHELL}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_CURRENT_LIST_DIR}/page.html
          -DPAGE_JS=${CMAKE_CURRENT_LIST_DIR}/page.js -DXTERM_DIR=${KARTYAS_XTERM_DIR}
          -DVERSION=${PROJECT_VERSION}
          -DSHELL=${KARTYAS_SHELL} -P ${CMAKE_CURRENT_LIST_DIR}/make_shell.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page.html ${CMAKE_CURRENT_LIST_DIR}/page.js
          ${CMAKE_CURRENT_LIST_DIR}/make_shell.cmake
          ${KARTYAS_XTERM_DIR}/lib/xterm.js ${KARTYAS_XTERM_DIR}/css/xterm.css
  VERBATIM)
add_custom_target(page_shell DEPENDS ${KARTYAS_SHELL})

# kartyas_web_page(target [exported function...]): the target becomes a page, <target>.html in
# the build folder.
function(kartyas_web_page target)
  string(REPLACE ";" "," extra "${ARGN}")
  if(extra)
    set(extra ",${extra}")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY
                                                            ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    --shell-file ${KARTYAS_SHELL}
    # A key wait suspends the program on a promise; the page file holds everything.
    -sASYNCIFY -sSINGLE_FILE=1 -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sMINIFY_HTML=0
    # Code locations for the error report, and a stack overflow caught as one. The module is
    # optimised without inlining (binaryen knows nothing of noinline), so that each check keeps
    # its own frame and the location names the function that failed, as everywhere else.
    -O3
    "-sBINARYEN_EXTRA_PASSES=--always-inline-max-function-size=0,--flexible-inline-max-function-size=0,--one-caller-inline-max-function-size=0"
    -sSTACK_OVERFLOW_CHECK=2
    "-sEXPORTED_FUNCTIONS=[_main,_kartyas_trap,_kartyas_trap_message,_kartyas_fault_frame,_emscripten_stack_get_base${extra}]"
    "-sEXPORTED_RUNTIME_METHODS=[stackRestore,stringToUTF8,HEAPU8]")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KARTYAS_SHELL})
  add_dependencies(${target} page_shell)
endfunction()
