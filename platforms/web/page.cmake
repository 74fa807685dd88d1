# The web page: one HTML file that holds the program (WebAssembly, embedded), the page's own
# scripts (compile.js, and the page's script from its parts in page/), xterm.js and its style
# sheet, made from page.html with xterm.js as npm installed it (run `npm ci` first), by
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
set(KARTYAS_EMBED_PROGRAM ${CMAKE_CURRENT_LIST_DIR}/embed_program.cmake CACHE INTERNAL
    "moves the program's WebAssembly into the page's #program")
set(KARTYAS_ASCII_PAGE ${CMAKE_CURRENT_LIST_DIR}/ascii_page.mjs CACHE INTERNAL
    "writes the page's characters outside ASCII as escapes")
# Node runs the compiler's own scripts already; its minifier makes the page's script small.
find_program(KARTYAS_NODE NAMES node nodejs REQUIRED)
set(minifier ${EMSCRIPTEN_ROOT_PATH}/tools/acorn-optimizer.js)
if(NOT EXISTS ${minifier})
  message(FATAL_ERROR "${minifier} is missing: the compiler's minifier makes the page's script")
endif()
# The page's script, in the order its parts are put together: each part uses only what the parts
# before it declare (elements.js holds the state they share).
set(page_parts elements keys reader layout status bridge)
set(page_part_files ${page_parts})
list(TRANSFORM page_part_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/page/)
list(TRANSFORM page_part_files APPEND .js)
string(JOIN "," page_parts ${page_parts})
# Made at build time: an edit of the page rebuilds it, and relinks each page, without configuring
# again.
add_custom_command(
  OUTPUT ${KARTYAS_SHELL}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_CURRENT_LIST_DIR}/page.html
          -DPAGE_JS_DIR=${CMAKE_CURRENT_LIST_DIR}/page -DPAGE_JS_PARTS=${page_parts}
          -DCOMPILE_JS=${CMAKE_CURRENT_LIST_DIR}/compile.js
          -DXTERM_DIR=${KARTYAS_XTERM_DIR} -DVERSION=${PROJECT_VERSION} -DSHELL=${KARTYAS_SHELL}
          -DNODE=${KARTYAS_NODE} -DMINIFIER=${minifier}
          -P ${CMAKE_CURRENT_LIST_DIR}/make_shell.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page.html ${page_part_files}
          ${CMAKE_CURRENT_LIST_DIR}/compile.js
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
    # A key wait suspends the program on a promise; the page file holds everything (the module
    # moved after the link to where compile.js reads it first). The program's script makes the
    # program anew each time the page calls it (kartyasProgram): each run is a new instance of
    # the module, as a new process is, with nothing left of the run before.
    -sASYNCIFY -sSINGLE_FILE=1 -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sMINIFY_HTML=0
    -sMODULARIZE=1 -sEXPORT_NAME=kartyasProgram
    # As small as the module can be (the page's visitors load all of it): optimised for size,
    # across the program's objects and the system libraries (compiled that way in web.cmake),
    # with the small allocator (the program allocates a few buffers once) and the script reading
    # only the page's own settings of the Module object.
    -Oz -flto -sMALLOC=emmalloc
    "-sINCOMING_MODULE_JS_API=[print,printErr,onAbort,onExit,instantiateWasm,kartyas]"
    # Code locations for the error report, and a stack overflow caught as one. The module is
    # optimised without inlining (binaryen knows nothing of noinline), so that each check keeps
    # its own frame and the location names the function that failed, as everywhere else.
    "-sBINARYEN_EXTRA_PASSES=--always-inline-max-function-size=0,--flexible-inline-max-function-size=0,--one-caller-inline-max-function-size=0"
    -sSTACK_OVERFLOW_CHECK=2
    "-sEXPORTED_FUNCTIONS=[_main,_kartyas_trap,_kartyas_trap_message,_kartyas_fault_frame,_emscripten_stack_get_base${extra}]"
    "-sEXPORTED_RUNTIME_METHODS=[stackRestore,stringToUTF8,HEAPU8]")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KARTYAS_SHELL}
                                                         ${KARTYAS_ASCII_PAGE})
  add_dependencies(${target} page_shell)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPAGE=$<TARGET_FILE:${target}> -P ${KARTYAS_EMBED_PROGRAM}
    COMMAND ${KARTYAS_NODE} ${KARTYAS_ASCII_PAGE} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
