#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a program built for WebAssembly (name.js beside name.wasm) under node: the emulator
# that ctest uses for the tests of an emscripten build. Node 20's own fetch would make the
# loader fetch the .wasm file by URL, which fails for a file on disk, so it is turned off.
exec node --no-experimental-fetch "$@"
