#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Linux program built for another CPU under qemu's user mode, the emulator that
# ctest uses for the tests of a cross build; the loader and libraries come from the Debian
# cross toolchain's folder. The CPU is read from the program's ELF header: its class (byte
# 4: 1 for 32-bit, 2 for 64-bit), its byte order (byte 5: 1 little-endian, 2 big-endian),
# and its e_machine, a 16-bit field at byte 18 in that byte order. For mips64el the CPU is
# named: on qemu's default core there (5KEf) the rounding mode cannot be set, on its
# generic one of MIPS64 release 2, the release that Debian builds for, it can.
cpu=$(od -An -tu1 -v -N20 "$1" 2>/dev/null | awk '
  { for (i = 1; i <= NF; ++i) byte[count++] = $i }
  END {
    if (count < 20 || byte[0] != 127 || byte[1] != 69 || byte[2] != 76 || byte[3] != 70) exit
    order = byte[5] == 1 ? "le" : byte[5] == 2 ? "be" : "?"
    machine = order == "be" ? 256 * byte[18] + byte[19] : byte[18] + 256 * byte[19]
    print (byte[4] == 2 ? 64 : 32) "-" order "-" machine
  }')
case $cpu in
64-le-183) exec qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" ;;
32-le-40) exec qemu-arm -L /usr/arm-linux-gnueabihf "$@" ;;
64-be-22) exec qemu-s390x -L /usr/s390x-linux-gnu "$@" ;;
64-le-21) exec qemu-ppc64le -L /usr/powerpc64le-linux-gnu "$@" ;;
64-le-8) exec qemu-mips64el -cpu MIPS64R2-generic -L /usr/mips64el-linux-gnuabi64 "$@" ;;
*)
  echo "qemu-run.sh: $1 is no Linux program for aarch64, armhf, s390x, ppc64el or mips64el" >&2
  exit 126
  ;;
esac
