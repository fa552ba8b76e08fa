// SPDX-License-Identifier: MIT
// WebAssembly under node, which has no fork: node's child_process starts the program and
// collects its outputs, handed over in two steps (the sizes, then the bytes into strings
// of those sizes).
#include <emscripten.h>

#include "run_program.h"

const char kLineEnd[] = "\n";

namespace {

// Runs the program; returns its status (128 + the signal for a signal) and keeps its
// outputs for take_output.
// The bodies are JavaScript.
// clang-format off
EM_JS(int, start_program, (const char* path, const char* answers, int answers_length,
                           const char* argument, int* out_length, int* err_length), {
    const args = argument ? [UTF8ToString(argument)] : [];
    const input = Buffer.from(HEAPU8.slice(answers, answers + answers_length));
    const run = require('child_process').spawnSync(UTF8ToString(path), args,
                                                   {input: input, maxBuffer: 1 << 28});
    Module.programOutputs = [run.stdout, run.stderr];
    HEAP32[out_length >> 2] = run.stdout.length;
    HEAP32[err_length >> 2] = run.stderr.length;
    if (run.status !== null) return run.status;
    return 128 + (require('os').constants.signals[run.signal] || 0);
});

EM_JS(void, take_output, (int which, char* bytes), {
    HEAPU8.set(Module.programOutputs[which], bytes);
});
// clang-format on

}  // namespace

PipedRun run_program(const char* path, const std::string& answers, const char* argument) {
    int out_length = 0, err_length = 0;
    int status = start_program(path, answers.data(), static_cast<int>(answers.size()), argument,
                               &out_length, &err_length);
    std::string out(static_cast<std::size_t>(out_length), '\0');
    std::string err(static_cast<std::size_t>(err_length), '\0');
    take_output(0, out.data());
    take_output(1, err.data());
    return PipedRun{out, err, out, err, status};
}
