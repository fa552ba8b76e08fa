# SPDX-License-Identifier: MIT
# 32-bit x86 Linux with the machine's g++ and Debian's 32-bit libraries (lib32stdc++-12-dev,
# libc6-dev-i386, lib32gcc-12-dev; g++-multilib would conflict with the cross compilers):
#   cmake -S . -B build-i386 --toolchain cmake/i686-linux-gnu.cmake
# Floating arithmetic on the SSE unit (-msse2 -mfpmath=sse): on the x87, GCC keeps doubles
# in 80-bit registers and rounds them when it spills them, so results would depend on its
# register allocation. The programs run on the x86-64 machine itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
find_program(CMAKE_C_COMPILER NAMES gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES g++ REQUIRED)
# libc6-dev-i386 puts its headers in the x86-64 folder, which serve both word sizes;
# g++ -m32 would look for them in i386-linux-gnu, which the i386 libc6-dev alone provides.
set(i386_flags "-m32 -msse2 -mfpmath=sse -idirafter /usr/include/x86_64-linux-gnu")
set(CMAKE_C_FLAGS_INIT ${i386_flags})
set(CMAKE_CXX_FLAGS_INIT ${i386_flags})
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
