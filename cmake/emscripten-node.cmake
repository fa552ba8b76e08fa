# SPDX-License-Identifier: MIT
# WebAssembly for node, with Debian's emscripten:
#   cmake -S . -B build-wasm --toolchain cmake/emscripten-node.cmake
# A program is one file, springrate.js with its WebAssembly inside (so that installing it
# installs the whole of it), run as node springrate.js; it grows its memory as it needs.
# ctest runs the programs with scripts/node-run.sh.
#
# The program reads and writes node's own descriptors (NODERAWFS): the bytes as they are,
# where emscripten's terminal device would decode standard input as UTF-8 and end a last
# partial line of output with a newline. The tests keep emscripten's file system in
# memory, whose dup and dup2 they capture standard output with.
set(VALUEIO_JS_HOST node)
include(${CMAKE_CURRENT_LIST_DIR}/emscripten.cmake)
# emscripten 3.1.6 loads node's fs module, which its standard input reads with, only when
# it reads the .wasm file or links the node file system (-lnodefs.js): a single file
# needs the latter, or every read of standard input fails.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sSINGLE_FILE=1 -lnodefs.js -sALLOW_MEMORY_GROWTH=1")
set(VALUEIO_PROGRAM_LINK_OPTIONS -sNODERAWFS=1)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/node-run.sh)
