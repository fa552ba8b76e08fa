# SPDX-License-Identifier: MIT
# What the toolchain files of Debian's cross compilers share; each sets
# CMAKE_SYSTEM_PROCESSOR and cross_triplet (aarch64-linux-gnu, arm-linux-gnueabihf,
# x86_64-w64-mingw32) first. The system is Linux, and programs built here run under qemu's
# user mode (scripts/qemu-run.sh), which ctest uses to run the tests; a toolchain for
# another system sets its own after including this file.
set(CMAKE_SYSTEM_NAME Linux)
# The posix flavour of a compiler where there is one (mingw-w64's), whose libstdc++ has
# std::thread.
find_program(CMAKE_C_COMPILER NAMES ${cross_triplet}-gcc-posix ${cross_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${cross_triplet}-g++-posix ${cross_triplet}-g++ REQUIRED)

# Libraries, headers and packages only from the cross toolchain's folder and the roots
# given in CMAKE_FIND_ROOT_PATH (such as the prefix a build of this project was installed
# into); programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/qemu-run.sh)
