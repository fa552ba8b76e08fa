// SPDX-License-Identifier: MIT
// Asks for a few properties of a spring, of different types, and prints them back.
#include <cstdint>

#include <valueio/valueio.h>

int main() {
    char material[40] = "music wire";
    char grade = 'A';
    std::int16_t coils = 8;
    std::uint32_t batch = 120000;
    float wire = 0.157f;
    double rate = 105.398;

    valueio::vin("Material", material, "s", 0, "");
    valueio::vin("Grade", grade, "c", 'A', "");
    valueio::vin("Active coils", coils, "d", 8, "");
    valueio::vin("Batch size", batch, "lu", 120000, "pieces");
    valueio::vin("Wire diameter", wire, "f", 0.157, "in");
    valueio::vin("Rate", rate, "lf", 105.398, "lb/in");

    valueio::vpr("Material", material, "s\n");
    valueio::vpr("Grade", grade, "c\n");
    valueio::vpr("Active coils", coils, "d\n");
    valueio::vpr("Batch size", batch, "lu\n");
    valueio::vpr("Wire diameter", wire, "f in\n");
    valueio::vpr("Rate", rate, "le lb/in\n");  // engineering notation
}
