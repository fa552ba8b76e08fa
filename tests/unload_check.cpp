// SPDX-License-Identifier: MIT
// Loads the shared library named by the argument, calls cf through it, unloads it, and
// checks that it is gone: a library that exports a unique symbol stays mapped after
// dlclose. Exit status 0 when it was unloaded.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    // valueio::cf(const char*), by its mangled name.
    using Classify = std::int8_t (*)(const char*);
    auto cf = reinterpret_cast<Classify>(dlsym(library, "_ZN7valueio2cfEPKc"));
    if (!cf || cf("lf") != 9) {
        std::fprintf(stderr, "cf is not exported, or does not classify \"lf\" as 9\n");
        return 1;
    }
    dlclose(library);
    if (void* still = dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        std::fprintf(stderr, "the library is still loaded after dlclose\n");
        return 1;
    }
    return 0;
}
