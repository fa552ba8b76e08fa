# SPDX-License-Identifier: MIT
# Writes the page's licences.txt (OUT): springrate's licence, then the licence of each
# thing bundled in the page, each under a heading: the terminal (XTERM_LICENSE), the
# runtimes that Emscripten links in (RUNTIME_LICENCES, then musl's COPYRIGHT as
# Emscripten ships it, MUSL_COPYRIGHT, and the Apache License 2.0, APACHE_LICENSE).
#   cmake -DOUT=... -DPROJECT_LICENSE=... -DXTERM_LICENSE=... -DRUNTIME_LICENCES=...
#         -DMUSL_COPYRIGHT=... -DAPACHE_LICENSE=... -P licences.cmake
function(section heading file)
  file(READ "${file}" text)
  string(LENGTH "${heading}" length)
  string(REPEAT "=" ${length} rule)
  file(APPEND "${OUT}" "${heading}\n${rule}\n\n${text}\n\n")
endfunction()
file(WRITE "${OUT}" "")
section("springrate" "${PROJECT_LICENSE}")
section("xterm.js, the terminal" "${XTERM_LICENSE}")
file(READ "${RUNTIME_LICENCES}" runtime)
file(APPEND "${OUT}" "${runtime}\n")
section("The Apache License 2.0 (libc++, libc++abi, compiler-rt)" "${APACHE_LICENSE}")
section("musl, the C library" "${MUSL_COPYRIGHT}")
