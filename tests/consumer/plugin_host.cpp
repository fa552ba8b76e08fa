// SPDX-License-Identifier: MIT
void plugin_report(double rate);

int main() { plugin_report(12345.678); }
