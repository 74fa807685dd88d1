# Run at build time (cmake -P): the page around a program, page.html with xterm.js and its style
# sheet put in, written to SHELL. PAGE and XTERM_DIR name the inputs.
file(READ ${XTERM_DIR}/lib/xterm.js xterm_js)
# The source map is not in the page.
string(REGEX REPLACE "//# sourceMappingURL=[^\n]*\n?$" "" xterm_js "${xterm_js}")
file(READ ${XTERM_DIR}/css/xterm.css xterm_css)
file(READ ${PAGE} page)
string(REPLACE "/*@XTERM_CSS@*/" "${xterm_css}" page "${page}")
string(REPLACE "/*@XTERM_JS@*/" "${xterm_js}" page "${page}")
file(WRITE ${SHELL} "${page}")
