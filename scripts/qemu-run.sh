#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Linux program built for ARM under qemu's user mode, the emulator that ctest uses
# for the tests of a cross build: the CPU is read from the program's ELF header (its
# e_machine, a little-endian 16-bit field at byte 18), and the loader and libraries come
# from the Debian cross toolchain's folder.
case $(od -An -tu2 -j18 -N2 "$1" | tr -d ' ') in
183) exec qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" ;;
40) exec qemu-arm -L /usr/arm-linux-gnueabihf "$@" ;;
*) echo "qemu-run.sh: $1 is no ARM Linux program" >&2; exit 126 ;;
esac
