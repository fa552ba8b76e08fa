#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, quietly: the emulator that ctest uses for the tests of
# a mingw-w64 build. WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES may be set by the caller;
# by default Wine writes no debugging messages and starts no debugger when a program
# crashes, so that a crash is a failed test and not a wait.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
exec wine "$@"
