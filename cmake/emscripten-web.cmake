# SPDX-License-Identifier: MIT
# WebAssembly for the web page, with Debian's emscripten (make web):
#   cmake -S . -B build-web --toolchain cmake/emscripten-web.cmake
# The program is built for the page's terminal (the *_web platform files) and the site
# around it is assembled by web/CMakeLists.txt.
set(VALUEIO_JS_HOST web)
include(${CMAKE_CURRENT_LIST_DIR}/emscripten.cmake)
