// SPDX-License-Identifier: MIT
// Must not compile before C++17, with one error that names the standard the module needs.
#include <valueio/valueio.h>

int main() { return 0; }
