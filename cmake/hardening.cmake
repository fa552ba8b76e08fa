# SPDX-License-Identifier: MIT
# The hardening of everything the project builds, on by default, with each flag that the
# compiler takes: a stack protector for functions with arrays or addresses taken
# (-fstack-protector-strong), probes that keep a large stack frame from jumping over the
# guard page (-fstack-clash-protection), control-flow protection (-fcf-protection on x86,
# -mbranch-protection=standard on 64-bit Arm), _FORTIFY_SOURCE=2 where the build optimizes
# (not with the sanitizers, whose checks it gets in the way of), and programs linked
# position-independent with their relocations resolved at start-up and then read-only.
# On Windows, as far as a one-file exe that imports KERNEL32.dll and msvcrt.dll alone
# allows: see below.
#
# Flags that the user or a distribution passes in win: a flag of a family that
# CMAKE_CXX_FLAGS (or one of its per-configuration forms) already names is not added, so
# that -fno-stack-protector or dpkg-buildflags' own choice stands.
# Read by the top-level CMakeLists.txt; sets hardened_link_options for what links.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(user_flags "${CMAKE_CXX_FLAGS}")
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  string(APPEND user_flags " ${CMAKE_CXX_FLAGS_${config}}")
endforeach()

# Adds a compile flag unless the user's flags name its family or the compiler refuses it:
# also with a warning (clang takes -mbranch-protection on x86 and warns that it is unused),
# or when a program with a local array, which the stack protector guards, does not link
# with it (Emscripten takes -fstack-protector-strong, but has no __stack_chk_guard).
function(harden flag family result)
  if(user_flags MATCHES "${family}")
    return()
  endif()
  set(CMAKE_REQUIRED_FLAGS "-Werror ${flag}")
  check_cxx_source_compiles([[
#include <cstdio>
int main(int argc, char** argv) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", argv[0]);
    return text[argc % 2];
}]] ${result})
  if(${result})
    add_compile_options(${flag})
  endif()
endfunction()

# Executables are position-independent where the toolchain can link them so, and what the
# project links takes its relocations resolved at start-up and then read-only.
check_pie_supported(LANGUAGES CXX)
check_linker_flag(CXX "LINKER:-z,relro,-z,now" VALUEIO_HAVE_RELRO_NOW)
set(hardened_link_options)
if(VALUEIO_HAVE_RELRO_NOW)
  set(hardened_link_options "LINKER:-z,relro,-z,now")
endif()

# On Windows, mingw-w64's stack protector and fortified functions come from libssp, whose
# canary is seeded through ADVAPI32.dll: the exe would no longer import the two system DLLs
# alone. Its frames are probed by the Windows ABI itself (___chkstk_ms), and GCC 12 cannot
# combine -fstack-clash-protection with SEH unwinding; control-flow protection has no
# effect there without a linker that marks the exe for it. What is left is the linker's:
# ASLR with a high-entropy address space and DEP, asked for below.
if(WIN32)
  check_linker_flag(CXX "LINKER:--dynamicbase,--high-entropy-va,--nxcompat"
    VALUEIO_HAVE_ASLR_DEP)
  if(VALUEIO_HAVE_ASLR_DEP)
    add_link_options("LINKER:--dynamicbase,--high-entropy-va,--nxcompat")
  endif()
  return()
endif()

harden(-fstack-protector-strong "-f(no-)?stack-protector" VALUEIO_GUARDS_STACK)
harden(-fstack-clash-protection "-f(no-)?stack-clash-protection" VALUEIO_PROBES_STACK)
harden(-fcf-protection "-f(no-)?cf-protection" VALUEIO_PROTECTS_CF)
harden(-mbranch-protection=standard "-mbranch-protection" VALUEIO_PROTECTS_BRANCHES)

# _FORTIFY_SOURCE acts only where the build optimizes. A compiler that defines it already
# (as some distributions' do) keeps its own.
if(NOT VALUEIO_SANITIZE AND NOT VALUEIO_FUZZ AND NOT user_flags MATCHES "_FORTIFY_SOURCE")
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles([[
#include <cstdio>
#ifdef _FORTIFY_SOURCE
#error the compiler defines _FORTIFY_SOURCE
#endif
int main() { std::puts(""); }]] VALUEIO_FORTIFY_NOT_PREDEFINED)
  unset(CMAKE_REQUIRED_FLAGS)
  if(VALUEIO_FORTIFY_NOT_PREDEFINED)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
