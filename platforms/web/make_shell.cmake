# Run at build time (cmake -P): the page around a program, page.html with its early script
# (compile.js), xterm.js and its style sheet put in, and the page's script (its parts in
# PAGE_JS_DIR, PAGE_JS_PARTS in order, joined by commas) in a function of its own, so that none of
# its names meets the program's script's, after the program's script, which it starts (once for
# each run); written to SHELL. The page's script is made as small as the program's script is, by
# the compiler's own minifier (MINIFIER, run by NODE). PAGE, COMPILE_JS and XTERM_DIR name the
# other inputs.
cmake_policy(SET CMP0053 NEW)
file(READ ${XTERM_DIR}/lib/xterm.js xterm_js)
# The source map is not in the page.
string(REGEX REPLACE "//# sourceMappingURL=[^\n]*\n?$" "" xterm_js "${xterm_js}")
file(READ ${XTERM_DIR}/css/xterm.css xterm_css)
file(READ ${PAGE} page)
set(page_js "")
string(REPLACE "," ";" parts "${PAGE_JS_PARTS}")
foreach(part IN LISTS parts)
  file(READ ${PAGE_JS_DIR}/${part}.js text)
  string(APPEND page_js "${text}\n")
endforeach()
file(READ ${COMPILE_JS} compile_js)
string(REPLACE "/*@VERSION@*/" "${VERSION}" page "${page}")
string(REPLACE "/*@COMPILE_SCRIPT@*/" "${compile_js}" page "${page}")
string(REPLACE "/*@XTERM_CSS@*/" "${xterm_css}" page "${page}")
string(REPLACE "/*@XTERM_JS@*/" "${xterm_js}" page "${page}")
file(WRITE ${SHELL}.js "(function () {\n${page_js}})();\n")
execute_process(COMMAND ${NODE} ${MINIFIER} ${SHELL}.js minifyWhitespace OUTPUT_VARIABLE page_js
                RESULT_VARIABLE failed)
file(REMOVE ${SHELL}.js)
if(failed)
  message(FATAL_ERROR "the page's script could not be minified (${MINIFIER}): ${failed}")
endif()
string(STRIP "${page_js}" page_js)
string(REPLACE "/*@PAGE_SCRIPT@*/" "${page_js}" page "${page}")
file(WRITE ${SHELL} "${page}")
