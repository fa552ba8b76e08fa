// SPDX-License-Identifier: MIT
#include <valueio/valueio.h>

// Passes the rate to vpr with an "le" spec, for plugin_host.cpp.
void plugin_report(double rate) { valueio::vpr("rate", rate, "le lb/in\n"); }
