# SPDX-License-Identifier: MIT
# 64-bit IBM Z Linux, big-endian, with Debian's g++-s390x-linux-gnu:
#   cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triplet s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
