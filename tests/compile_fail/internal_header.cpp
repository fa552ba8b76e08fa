// SPDX-License-Identifier: MIT
// A consumer sees the public header alone: the module's internals are not on its path.
#include <valueio/valueio.h>

#include "textcore/console.h"

int main() { return 0; }
