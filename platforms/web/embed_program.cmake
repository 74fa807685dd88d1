# Run after the link (cmake -P): the program's WebAssembly, which the linker puts into the page's
# script as a data URL, is moved into the page's #program element, where compile.js reads it before
# any other script. PAGE names the page.
file(READ ${PAGE} page)
string(REGEX MATCH "data:application/octet-stream;base64,[A-Za-z0-9+/=]+" url "${page}")
if(NOT url)
  message(FATAL_ERROR "${PAGE}: no WebAssembly in the page's script")
endif()
string(REPLACE "data:application/octet-stream;base64," "" wasm "${url}")
string(FIND "${page}" "/*@PROGRAM_WASM@*/" slot)
if(slot EQUAL -1)
  message(FATAL_ERROR "${PAGE}: no place for the WebAssembly (was it moved already?)")
endif()
string(REPLACE "${url}" "data:application/octet-stream;base64," page "${page}")
string(REPLACE "/*@PROGRAM_WASM@*/" "${wasm}" page "${page}")
file(WRITE ${PAGE} "${page}")
