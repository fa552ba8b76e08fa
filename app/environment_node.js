// SPDX-License-Identifier: MIT
// Under node the program sees the environment that node was started with, as a program
// started by a shell does: TERM and NO_COLOR decide its screen control. Emscripten would
// give it a fixed environment of its own instead. Added to the program with --pre-js.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  Object.assign(ENV, process.env);
});
