# The software bill of materials of this build's package (SPDX 2.3, JSON): kartyas and each
# component it links in or inlines, with the version this build takes; KARTYAS_SBOM names the
# file. The versions come from the toolchain and the files it builds with, never typed in.

# component(ID NAME VERSION LICENSE RELATIONSHIP): one more package of the document.
set(kartyas_sbom_packages "")
set(kartyas_sbom_relations "")
macro(kartyas_sbom_component id name version license relationship)
  string(APPEND kartyas_sbom_packages ",
    {
      \"SPDXID\": \"SPDXRef-${id}\",
      \"name\": \"${name}\",
      \"versionInfo\": \"${version}\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"${license}\",
      \"licenseDeclared\": \"${license}\",
      \"copyrightText\": \"NOASSERTION\"
    }")
  string(APPEND kartyas_sbom_relations ",
    {
      \"spdxElementId\": \"SPDXRef-kartyas\",
      \"relationshipType\": \"${relationship}\",
      \"relatedSpdxElement\": \"SPDXRef-${id}\"
    }")
endmacro()

set(gcc_runtime "GPL-3.0-or-later WITH GCC-exception-3.1")
if(KARTYAS_SYSTEM STREQUAL "linux")
  set(kartyas_sbom_package linux-${CMAKE_SYSTEM_PROCESSOR})
  if(KARTYAS_STATIC_CXX_RUNTIME)
    kartyas_sbom_component(libstdcxx libstdc++ ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           STATIC_LINK)
    kartyas_sbom_component(libgcc libgcc ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}" STATIC_LINK)
  else()
    kartyas_sbom_component(libstdcxx libstdc++ ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           DYNAMIC_LINK)
  endif()
elseif(KARTYAS_SYSTEM STREQUAL "windows")
  set(kartyas_sbom_package windows-x86_64)
  # The mingw-w64 version its headers give.
  find_file(kartyas_mingw_mac _mingw_mac.h)
  set(mingw_version NOASSERTION)
  if(kartyas_mingw_mac)
    file(STRINGS ${kartyas_mingw_mac} mingw_lines REGEX "define __MINGW64_VERSION_(MAJOR|MINOR) ")
    string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*" "\\1.\\2" mingw_version
                         "${mingw_lines}")
  endif()
  kartyas_sbom_component(libstdcxx libstdc++ ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                         STATIC_LINK)
  kartyas_sbom_component(libgcc libgcc ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}" STATIC_LINK)
  kartyas_sbom_component(libssp libssp ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}" STATIC_LINK)
  kartyas_sbom_component(mingw-w64-crt mingw-w64-crt ${mingw_version} "ZPL-2.1" STATIC_LINK)
  kartyas_sbom_component(winpthreads winpthreads ${mingw_version} "MIT AND BSD-3-Clause"
                         STATIC_LINK)
elseif(KARTYAS_SYSTEM STREQUAL "web")
  set(kartyas_sbom_package web)
  file(READ ${KARTYAS_XTERM_DIR}/package.json xterm_package)
  string(JSON xterm_version GET "${xterm_package}" version)
  set(emsdk ${EMSCRIPTEN_ROOT_PATH})
  set(musl_version NOASSERTION)
  if(EXISTS ${emsdk}/system/lib/libc/musl/VERSION)
    file(STRINGS ${emsdk}/system/lib/libc/musl/VERSION musl_version LIMIT_COUNT 1)
  endif()
  set(libcxx_version NOASSERTION)
  if(EXISTS ${emsdk}/system/lib/libcxx/include/__config)
    file(STRINGS ${emsdk}/system/lib/libcxx/include/__config libcxx_line
         REGEX "define _LIBCPP_VERSION [0-9]+")
    string(REGEX REPLACE ".* ([0-9]+)([0-9][0-9])([0-9][0-9])$" "\\1.\\2.\\3" libcxx_version
                         "${libcxx_line}")
    string(REGEX REPLACE "\\.0([0-9])" ".\\1" libcxx_version "${libcxx_version}")
  endif()
  kartyas_sbom_component(xterm.js xterm.js ${xterm_version} MIT CONTAINS)
  kartyas_sbom_component(emscripten emscripten ${EMSCRIPTEN_VERSION} MIT STATIC_LINK)
  kartyas_sbom_component(musl musl ${musl_version} MIT STATIC_LINK)
  kartyas_sbom_component(libcxx libc++ ${libcxx_version} "Apache-2.0 WITH LLVM-exception"
                         STATIC_LINK)
  kartyas_sbom_component(libcxxabi libc++abi ${libcxx_version} "Apache-2.0 WITH LLVM-exception"
                         STATIC_LINK)
else()
  return()
endif()

set(KARTYAS_SBOM ${PROJECT_BINARY_DIR}/kartyas.spdx.json)
file(WRITE ${KARTYAS_SBOM} "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"kartyas-${PROJECT_VERSION}-${kartyas_sbom_package}\",
  \"documentNamespace\": \"urn:kartyas:spdx:kartyas-${PROJECT_VERSION}-${kartyas_sbom_package}\",
  \"creationInfo\": {
    \"created\": \"${KARTYAS_DATETIME}\",
    \"creators\": [\"Tool: kartyas cmake/sbom.cmake\"]
  },
  \"documentDescribes\": [\"SPDXRef-kartyas\"],
  \"packages\": [
    {
      \"SPDXID\": \"SPDXRef-kartyas\",
      \"name\": \"kartyas\",
      \"versionInfo\": \"${PROJECT_VERSION}\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"MIT\",
      \"licenseDeclared\": \"MIT\",
      \"copyrightText\": \"2026 the kartyas authors\"
    }${kartyas_sbom_packages}
  ],
  \"relationships\": [
    {
      \"spdxElementId\": \"SPDXRef-DOCUMENT\",
      \"relationshipType\": \"DESCRIBES\",
      \"relatedSpdxElement\": \"SPDXRef-kartyas\"
    }${kartyas_sbom_relations}
  ]
}
")
