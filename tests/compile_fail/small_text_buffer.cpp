// SPDX-License-Identifier: MIT
// Must not compile: a text for vin needs room for 40 characters.
#include <valueio/valueio.h>

int main() {
    char text[20] = "steel";
    valueio::vin("Material", text, "s", 0, "");
}
