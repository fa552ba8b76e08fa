# SPDX-License-Identifier: MIT
# Every C++ sample that a user is shown compiles and links as shown, in C++17 and in
# C++20: each ```cpp block of the README, and the sample in the public header's opening
# comment (its lines indented by "//     ", the prefix taken off). Each sample is a whole
# translation unit; none is wrapped in anything.
# Arguments: README, HEADER, INCLUDE_DIRS (a list), LIBRARY, WORK_DIR and the compiler's
# (tests/check_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)

# The README's blocks. A ";" in a line would split CMake's list of lines, so each one is
# stood in for while the blocks are cut out.
set(samples "")
file(READ ${README} readme)
string(REPLACE ";" "<semicolon>" readme "${readme}")
string(REGEX MATCHALL "```cpp\n[^`]*```" blocks "${readme}")
foreach(block IN LISTS blocks)
  string(REGEX REPLACE "^```cpp\n(.*)```$" "\\1" block "${block}")
  string(REPLACE "<semicolon>" ";" block "${block}")
  list(LENGTH samples index)
  file(WRITE ${WORK_DIR}/readme_${index}.cpp "${block}")
  list(APPEND samples readme_${index})
endforeach()
string(REGEX MATCHALL "```cpp\n" fences "${readme}")
list(LENGTH fences fence_count)
list(LENGTH samples block_count)
if(fence_count EQUAL 0 OR NOT fence_count EQUAL block_count)
  message(FATAL_ERROR "${README}: ${fence_count} ```cpp blocks, ${block_count} of them read"
                      " (a block holding a backtick is not read)")
endif()

# The header's: the indented lines of its opening comment, with the empty comment lines
# between them.
file(STRINGS ${HEADER} lines)
set(sample "")
foreach(line IN LISTS lines)
  if(line MATCHES "^//     (.*)$")
    string(APPEND sample "${CMAKE_MATCH_1}\n")
  elseif(line STREQUAL "//" AND sample)
    string(APPEND sample "\n")
  elseif(sample)
    break()
  endif()
endforeach()
if(NOT sample)
  message(FATAL_ERROR "no sample found in the opening comment of ${HEADER}")
endif()
file(WRITE ${WORK_DIR}/header.cpp "${sample}")
list(APPEND samples header)

list(TRANSFORM INCLUDE_DIRS PREPEND -I OUTPUT_VARIABLE include_flags)
set(failed "")
foreach(name IN LISTS samples)
  foreach(standard 17 20)
    execute_process(
      COMMAND ${CXX} ${cxx_flags} -std=c++${standard} -Wall -Wextra -Werror ${include_flags}
              ${WORK_DIR}/${name}.cpp ${LIBRARY} -o ${WORK_DIR}/${name}_c++${standard}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      file(READ ${WORK_DIR}/${name}.cpp source)
      string(APPEND failed "${name} in C++${standard}:\n${source}\n${out}\n")
    endif()
  endforeach()
endforeach()
if(failed)
  message("${failed}")
  message(FATAL_ERROR "samples that do not compile as shown (above)")
endif()
list(LENGTH samples count)
message("${count} samples compile and link in C++17 and C++20")
