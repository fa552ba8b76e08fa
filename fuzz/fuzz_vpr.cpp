// SPDX-License-Identifier: MIT
// vpr with any spec, any value of the spec's type and any label. Input: spec NUL value
// (8 bytes, or a text for a text spec) label. vpr must never crash, hang or trip a
// sanitizer; every array it writes is checked by AddressSanitizer.
#include "fuzz_common.h"
#include "valueio/valueio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::bind_to_scratch_file(STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Pieces input(data, size);
    char spec[48];
    input.text(spec, sizeof spec);
    char text[64];
    unsigned char value[8];
    const void* reference = value;
    if (valueio::code_of(spec) == valueio::T_STR) {
        input.text(text, sizeof text);
        reference = text;
    } else {
        input.bytes(value, sizeof value);
    }
    char label[16];
    input.text(label, sizeof label);
    fuzz::clear_stdout();
    valueio::vpr(label, reference, spec);
    return 0;
}
