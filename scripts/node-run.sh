#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a program built for WebAssembly (name.js) under node: the emulator that ctest uses
# for the tests of an emscripten build. Where the .wasm is a file of its own beside the .js
# (not in this project's builds, which embed it), node 20's fetch would make emscripten's
# loader fetch it by URL, which fails for a file on disk, so it is turned off.
exec node --no-experimental-fetch "$@"
