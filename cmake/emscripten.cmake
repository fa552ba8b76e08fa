# SPDX-License-Identifier: MIT
# What every WebAssembly build with Debian's emscripten shares; the toolchain files of the
# hosts (emscripten-node.cmake) include it after setting VALUEIO_JS_HOST.
find_file(emscripten_platform Emscripten.cmake REQUIRED
  PATHS /usr/share/emscripten/cmake/Modules/Platform ENV EMSCRIPTEN
  PATH_SUFFIXES cmake/Modules/Platform NO_DEFAULT_PATH)
include(${emscripten_platform})

# emcc's JavaScript optimizer, run when linking, loads Debian's acorn from the node modules
# in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The exit status of main is the status of the run, and standard output is flushed when
# the program ends.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sEXIT_RUNTIME=1")
