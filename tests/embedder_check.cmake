# SPDX-License-Identifier: MIT
# A project that adds this repository with add_subdirectory and links valueio::valueio:
# it must build the library and not the program, and install only its own files. Done, one
# EMBEDDING a run, in C++17 (cxx17) and in C++20 (cxx20), whose typed calls check their
# literal specs while compiling, and once with none of the defaults a build of this project
# sets on its own (defaults).
# Arguments: PROJECT_DIR, EMBEDDING, WORK_DIR and the compiler's (tests/check_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
set(work ${WORK_DIR})
file(WRITE ${work}/source/CMakeLists.txt "
cmake_minimum_required(VERSION 3.21)
project(embedder LANGUAGES CXX)
add_subdirectory(\"${PROJECT_DIR}\" valueio)
add_executable(embedder main.cpp)
target_link_libraries(embedder PRIVATE valueio::valueio)
install(TARGETS embedder)
")
file(WRITE ${work}/source/main.cpp "
#include <valueio/valueio.h>
int main() { valueio::vpr(\"rate\", 12345.678, \"le\\n\"); }
")

if(EMBEDDING MATCHES "^cxx(17|20)$")
  set(standard ${CMAKE_MATCH_1})
  run_step(${CMAKE_COMMAND} -S ${work}/source -B ${work}/build -DCMAKE_BUILD_TYPE=Release
           -DCMAKE_CXX_STANDARD=${standard} ${configure_options})
  # The subproject's checks of the compiler and the linker are its own business.
  if(step_output MATCHES "Performing Test[^\n]*")
    message(FATAL_ERROR "C++${standard}: configuring the embedder shows the subproject's checks:"
      " ${CMAKE_MATCH_0}")
  endif()
  run_step(${CMAKE_COMMAND} --build ${work}/build)
  run_step(${CMAKE_COMMAND} --install ${work}/build --prefix ${work}/prefix)

  file(GLOB_RECURSE installed RELATIVE ${work}/prefix ${work}/prefix/*)
  if(NOT installed STREQUAL "bin/embedder${EXE}")
    message(FATAL_ERROR
      "C++${standard}: the embedder's install holds more than its own program: ${installed}")
  endif()
  file(GLOB_RECURSE programs ${work}/build/springrate${EXE} ${work}/build/*/springrate${EXE})
  if(programs)
    message(FATAL_ERROR "C++${standard}: the embedder's build built the program too: ${programs}")
  endif()
  check_output(${work}/prefix/bin/embedder${EXE} "rate = 12.345678 E3\n")
elseif(EMBEDDING STREQUAL "defaults")
  # No build type, no standard and no compile commands: the library takes the parent's
  # settings (no optimization here), and no compile_commands.json appears.
  run_step(${CMAKE_COMMAND} -S ${work}/source -B ${work}/build ${configure_options})
  run_step(${CMAKE_COMMAND} --build ${work}/build)
  if(EXISTS ${work}/build/compile_commands.json)
    message(FATAL_ERROR "an embedder that asked for none got a compile_commands.json")
  endif()
  file(GLOB_RECURSE module_flags ${work}/build/valueio/*/valueio.dir/flags.make)
  if(NOT module_flags)
    message(FATAL_ERROR "no flags.make of the module under ${work}/build/valueio")
  endif()
  file(READ ${module_flags} flags)
  if(flags MATCHES "-O[123s]")
    message(FATAL_ERROR "the module was optimized in an embedder that asked for no build type:\n"
      "${flags}")
  endif()
else()
  message(FATAL_ERROR "EMBEDDING is cxx17, cxx20 or defaults, not '${EMBEDDING}'")
endif()
