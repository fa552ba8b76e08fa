// SPDX-License-Identifier: MIT
// vin with any spec, unit text, default and answer line. Input: spec NUL unit NUL default
// (8 bytes) answer. Besides the sanitizers' checks, vin must write no byte of its
// destination beyond the width of the spec's type.
#include "fuzz_common.h"
#include "valueio/valueio.h"

namespace {

std::size_t width_of(std::int8_t code) {
    switch (code) {
    case valueio::T_CHAR: return 1;
    case valueio::T_SHORT:
    case valueio::T_USHORT:
    case valueio::T_INT:
    case valueio::T_UINT: return 2;
    case valueio::T_LONG:
    case valueio::T_ULONG:
    case valueio::T_FLOAT: return 4;
    case valueio::T_DOUBLE: return 8;
    default: return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::bind_to_scratch_file(STDIN_FILENO);
    fuzz::bind_to_scratch_file(STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Pieces input(data, size);
    char spec[48];
    char unit[48];
    double def;
    input.text(spec, sizeof spec);
    input.text(unit, sizeof unit);
    input.bytes(&def, sizeof def);
    std::size_t answer_size;
    const std::uint8_t* answer = input.rest(answer_size);

    constexpr unsigned char kGuard = 0xA5;
    unsigned char dest[64];
    std::memset(dest, kGuard, sizeof dest);
    std::int8_t code = valueio::code_of(spec);
    if (code == valueio::T_STR) std::memcpy(dest, "steel", 6);  // the default of a text
    fuzz::refill_stdin(answer, answer_size);
    fuzz::clear_stdout();
    valueio::vin("Q", dest, spec, def, unit);

    std::size_t width = code == valueio::T_STR ? 40 : width_of(code);
    for (std::size_t i = width; i < sizeof dest; ++i)
        if (dest[i] != kGuard) std::abort();  // written past the destination's width
    return 0;
}
