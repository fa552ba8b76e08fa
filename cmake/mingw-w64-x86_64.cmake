# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# Programs built here run under Wine (scripts/wine-run.sh), which ctest uses to run the
# tests.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(cross_triplet x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
find_program(CMAKE_RC_COMPILER NAMES ${cross_triplet}-windres)

# Every program and DLL linked statically: it then imports only system DLLs (KERNEL32,
# msvcrt) and runs alone, without the compiler's libstdc++-6, libgcc_s_seh-1 and
# libwinpthread-1.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
