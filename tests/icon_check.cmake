# SPDX-License-Identifier: MIT
# The icon's files, made again by their generator (app/icon/make_icon.cpp): the same files,
# byte for byte, as those committed beside it. Run in the folder it writes to, so that an
# emulator (Wine, node) needs no path translated.
# Arguments: MAKE_ICON, ICON_DIR, WORK_DIR, EMULATOR.
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
run_step(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ${EMULATOR} ${MAKE_ICON} .)
file(GLOB committed RELATIVE ${ICON_DIR} ${ICON_DIR}/*.png ${ICON_DIR}/*.ico)
file(GLOB made RELATIVE ${WORK_DIR} ${WORK_DIR}/*.png ${WORK_DIR}/*.ico)
list(SORT committed)
list(SORT made)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "the generator makes ${made}; committed are ${committed}")
endif()
set(failures "")
foreach(file ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${file} ${ICON_DIR}/${file}
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "${file} differs from the one committed\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}make them again: make_icon app/icon")
endif()
