# The software bill of materials of this build's package (SPDX 2.3, JSON): kartyas and each
# component it links in, inlines or needs as a shared library, with the version this build takes,
# its supplier and, where it comes from a package manager, its package URL; KARTYAS_SBOM names the
# file. The versions come from the toolchain, the files it builds with and the system's package
# database, never typed in.

# kartyas_debian_package(FILE PREFIX): where dpkg knows FILE, PREFIX_name, PREFIX_version and
# PREFIX_arch of the Debian package that holds it; else PREFIX_name is empty. A merged /usr is
# tried both ways (dpkg may know /lib/x as /usr/lib/x).
function(kartyas_debian_package file prefix)
  set(${prefix}_name "" PARENT_SCOPE)
  find_program(KARTYAS_DPKG_QUERY dpkg-query)
  if(NOT KARTYAS_DPKG_QUERY)
    return()
  endif()
  file(REAL_PATH ${file} path)
  string(REGEX REPLACE "^/usr/" "/" other ${path})
  foreach(candidate ${path} ${other})
    execute_process(COMMAND ${KARTYAS_DPKG_QUERY} --search ${candidate} OUTPUT_VARIABLE found
                    RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND found MATCHES "^([^:, ]+)(:([^:, ]+))?: ")
      set(name ${CMAKE_MATCH_1})
      execute_process(COMMAND ${KARTYAS_DPKG_QUERY} -W "-f=\${Version} \${Architecture}"
                              ${name}${CMAKE_MATCH_2}
                      OUTPUT_VARIABLE fields ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE " " ";" fields "${fields}")
      list(GET fields 0 version)
      list(GET fields 1 arch)
      set(${prefix}_name ${name} PARENT_SCOPE)
      set(${prefix}_version ${version} PARENT_SCOPE)
      set(${prefix}_arch ${arch} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# A Debian version's upstream part: no epoch, no Debian revision.
function(kartyas_upstream_version debian_version out)
  string(REGEX REPLACE "^[0-9]+:" "" v "${debian_version}")
  string(REGEX REPLACE "-[^-]*$" "" v "${v}")
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# A package URL's part, with + and : percent-encoded, as package URL readers expect them.
function(kartyas_purl_part text out)
  string(REPLACE "%" "%25" text "${text}")
  string(REPLACE "+" "%2B" text "${text}")
  string(REPLACE ":" "%3A" text "${text}")
  set(${out} ${text} PARENT_SCOPE)
endfunction()

# kartyas_sbom_component(ID NAME VERSION LICENSE RELATIONSHIP SUPPLIER [FILE file] [PURL purl]):
# one more package of the document. SUPPLIER is the upstream that makes the component; where dpkg
# knows FILE, Debian supplied it, and the Debian package is its package URL.
set(kartyas_sbom_packages "")
set(kartyas_sbom_relations "")
function(kartyas_sbom_component id name version license relationship supplier)
  cmake_parse_arguments(C "" "FILE;PURL" "" ${ARGN})
  if(C_FILE)
    kartyas_debian_package(${C_FILE} deb)
    if(deb_name)
      set(supplier "Organization: Debian")
      kartyas_purl_part(${deb_name} purl_name)
      kartyas_purl_part(${deb_version} purl_version)
      set(C_PURL "pkg:deb/debian/${purl_name}@${purl_version}?arch=${deb_arch}")
    endif()
  endif()
  set(refs "")
  if(C_PURL)
    set(refs ",
      \"externalRefs\": [
        {
          \"referenceCategory\": \"PACKAGE-MANAGER\",
          \"referenceType\": \"purl\",
          \"referenceLocator\": \"${C_PURL}\"
        }
      ]")
  endif()
  set(kartyas_sbom_packages "${kartyas_sbom_packages},
    {
      \"SPDXID\": \"SPDXRef-${id}\",
      \"name\": \"${name}\",
      \"versionInfo\": \"${version}\",
      \"supplier\": \"${supplier}\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"${license}\",
      \"licenseDeclared\": \"${license}\",
      \"copyrightText\": \"NOASSERTION\"${refs}
    }" PARENT_SCOPE)
  set(kartyas_sbom_relations "${kartyas_sbom_relations},
    {
      \"spdxElementId\": \"SPDXRef-kartyas\",
      \"relationshipType\": \"${relationship}\",
      \"relatedSpdxElement\": \"SPDXRef-${id}\"
    }" PARENT_SCOPE)
endfunction()

set(gcc_runtime "GPL-3.0-or-later WITH GCC-exception-3.1")
set(gnu "Organization: GNU Project")
# A library file of the compiler's, by name.
function(kartyas_compiler_file name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name} OUTPUT_VARIABLE file
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

if(KARTYAS_POSIX)
  set(kartyas_sbom_package ${KARTYAS_SYSTEM}-${CMAKE_SYSTEM_PROCESSOR})
  if(KARTYAS_STATIC_CXX_RUNTIME)
    kartyas_compiler_file(libstdc++.a libstdcxx_file)
    kartyas_compiler_file(libgcc.a libgcc_file)
    kartyas_sbom_component(libstdcxx libstdc++ ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           STATIC_LINK "${gnu}" FILE ${libstdcxx_file})
    kartyas_sbom_component(libgcc libgcc ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           STATIC_LINK "${gnu}" FILE ${libgcc_file})
  else()
    # Shared, as the program then needs them (its NEEDED entries): the system's libraries.
    kartyas_compiler_file(libstdc++.so.6 libstdcxx_file)
    kartyas_compiler_file(libgcc_s.so.1 libgcc_file)
    kartyas_sbom_component(libstdcxx libstdc++ ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           DYNAMIC_LINK "${gnu}" FILE ${libstdcxx_file})
    kartyas_sbom_component(libgcc_s libgcc_s ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"
                           DYNAMIC_LINK "${gnu}" FILE ${libgcc_file})
  endif()
elseif(KARTYAS_SYSTEM STREQUAL "windows")
  set(kartyas_sbom_package windows-x86_64)
  # The mingw-w64 version its headers give.
  find_file(kartyas_mingw_mac _mingw_mac.h)
  set(mingw_version NOASSERTION)
  if(kartyas_mingw_mac)
    file(STRINGS ${kartyas_mingw_mac} mingw_lines
         REGEX "define __MINGW64_VERSION_(MAJOR|MINOR|BUGFIX) ")
    string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*BUGFIX ([0-9]+).*" "\\1.\\2.\\3"
                         mingw_version "${mingw_lines}")
  endif()
  # Debian's mingw-w64 GCC gives no minor version of its own (it calls itself 12-posix, and
  # CMake reads 12.0.0): the version is its package's, where the package database knows it.
  kartyas_compiler_file(libstdc++.a libstdcxx_file)
  kartyas_compiler_file(libgcc.a libgcc_file)
  kartyas_compiler_file(libssp.a libssp_file)
  kartyas_compiler_file(libmingw32.a crt_file)
  kartyas_compiler_file(libwinpthread.a winpthreads_file)
  set(gcc_version ${CMAKE_CXX_COMPILER_VERSION})
  kartyas_debian_package(${libstdcxx_file} gcc_deb)
  if(gcc_deb_name)
    kartyas_upstream_version(${gcc_deb_version} gcc_version)
  endif()
  kartyas_sbom_component(libstdcxx libstdc++ ${gcc_version} "${gcc_runtime}" STATIC_LINK "${gnu}"
                         FILE ${libstdcxx_file})
  kartyas_sbom_component(libgcc libgcc ${gcc_version} "${gcc_runtime}" STATIC_LINK "${gnu}"
                         FILE ${libgcc_file})
  kartyas_sbom_component(libssp libssp ${gcc_version} "${gcc_runtime}" STATIC_LINK "${gnu}"
                         FILE ${libssp_file})
  kartyas_sbom_component(mingw-w64-crt mingw-w64-crt ${mingw_version} "ZPL-2.1" STATIC_LINK
                         "Organization: mingw-w64 project" FILE ${crt_file})
  kartyas_sbom_component(winpthreads winpthreads ${mingw_version} "MIT AND BSD-3-Clause"
                         STATIC_LINK "Organization: mingw-w64 project" FILE ${winpthreads_file})
elseif(KARTYAS_SYSTEM STREQUAL "web")
  set(kartyas_sbom_package web)
  file(READ ${KARTYAS_XTERM_DIR}/package.json xterm_package)
  string(JSON xterm_version GET "${xterm_package}" version)
  set(emsdk ${EMSCRIPTEN_ROOT_PATH})
  set(musl_version NOASSERTION)
  if(EXISTS ${emsdk}/system/lib/libc/musl/VERSION)
    file(STRINGS ${emsdk}/system/lib/libc/musl/VERSION musl_version LIMIT_COUNT 1)
  endif()
  # libc++ numbers its releases major * 1000 + minor * 100 + patch up to LLVM 15 (13000 is
  # 13.0.0), major * 10000 + minor * 100 + patch from LLVM 16 on (170006 is 17.0.6).
  set(libcxx_version NOASSERTION)
  if(EXISTS ${emsdk}/system/lib/libcxx/include/__config)
    file(STRINGS ${emsdk}/system/lib/libcxx/include/__config libcxx_line
         REGEX "define _LIBCPP_VERSION [0-9]+")
    string(REGEX REPLACE ".* ([0-9]+)$" "\\1" n "${libcxx_line}")
    if(n GREATER_EQUAL 100000)
      math(EXPR major "${n} / 10000")
      math(EXPR minor "${n} / 100 % 100")
    else()
      math(EXPR major "${n} / 1000")
      math(EXPR minor "${n} / 100 % 10")
    endif()
    math(EXPR patch "${n} % 100")
    set(libcxx_version ${major}.${minor}.${patch})
  endif()
  # xterm.js from npm, as package.json pins it.
  kartyas_sbom_component(xterm.js xterm.js ${xterm_version} MIT CONTAINS
                         "Organization: xterm.js authors" PURL pkg:npm/%40xterm/xterm@${xterm_version})
  kartyas_sbom_component(emscripten emscripten ${EMSCRIPTEN_VERSION} MIT STATIC_LINK
                         "Organization: Emscripten authors" FILE ${emsdk}/emcc.py)
  # musl and libc++ come inside Emscripten, built by it: their makers are the suppliers.
  kartyas_sbom_component(musl musl ${musl_version} MIT STATIC_LINK "Organization: musl libc")
  kartyas_sbom_component(libcxx libc++ ${libcxx_version} "Apache-2.0 WITH LLVM-exception"
                         STATIC_LINK "Organization: LLVM Project")
  kartyas_sbom_component(libcxxabi libc++abi ${libcxx_version} "Apache-2.0 WITH LLVM-exception"
                         STATIC_LINK "Organization: LLVM Project")
else()
  message(FATAL_ERROR "kartyas: no bill of materials for the system ${KARTYAS_SYSTEM}: give it a "
                      "branch in cmake/sbom.cmake")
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
    \"creators\": [\"Organization: the kartyas authors\", \"Tool: kartyas cmake/sbom.cmake\"]
  },
  \"documentDescribes\": [\"SPDXRef-kartyas\"],
  \"packages\": [
    {
      \"SPDXID\": \"SPDXRef-kartyas\",
      \"name\": \"kartyas\",
      \"versionInfo\": \"${PROJECT_VERSION}\",
      \"supplier\": \"Organization: the kartyas authors\",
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
