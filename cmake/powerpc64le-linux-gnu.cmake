# SPDX-License-Identifier: MIT
# 64-bit little-endian POWER Linux (Debian's ppc64el) with Debian's
# g++-powerpc64le-linux-gnu:
#   cmake -S . -B build-ppc64el --toolchain cmake/powerpc64le-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(cross_triplet powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
