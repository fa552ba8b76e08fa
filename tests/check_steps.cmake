# SPDX-License-Identifier: MIT
# What the check scripts share. Each starts with WORK_DIR empty. Their compiler's arguments:
# CXX and CXX_FLAGS; for a cross build also TOOLCHAIN (the toolchain file), EMULATOR (what
# runs its programs), EXE (the suffix of a program's file) and LINK_FLAGS (the toolchain's).
# configure_options configure a project with them, finding packages in WORK_DIR/prefix
# too; cxx_flags are the flags of a direct compile and link.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(configure_options -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
if(TOOLCHAIN)
  list(APPEND configure_options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
    -DCMAKE_FIND_ROOT_PATH=${WORK_DIR}/prefix)
endif()
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINK_FLAGS}")

# A step that must succeed, its output shown when it fails and kept in step_output.
function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

# A program that must end well and print expected, its CR LF line ends read as LF; run
# under EMULATOR (in a cross build), with standard input from the file given or /dev/null.
function(check_output program expected)
  set(input /dev/null)
  if(ARGC GREATER 2)
    set(input ${ARGV2})
  endif()
  execute_process(COMMAND ${EMULATOR} ${program} INPUT_FILE ${input}
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program} ended with ${status} and printed:\n${out}\n"
      "expected:\n${expected}")
  endif()
endfunction()
