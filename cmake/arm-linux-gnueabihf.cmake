# SPDX-License-Identifier: MIT
# 32-bit ARM Linux (ARMv7 with hardware floating point) with Debian's
# g++-arm-linux-gnueabihf:
#   cmake -S . -B build-armhf --toolchain cmake/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(cross_triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
