# SPDX-License-Identifier: MIT
# 64-bit little-endian MIPS Linux, the n64 ABI (Debian's mips64el), with Debian's
# g++-mips64el-linux-gnuabi64:
#   cmake -S . -B build-mips64el --toolchain cmake/mips64el-linux-gnuabi64.cmake
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(cross_triplet mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
