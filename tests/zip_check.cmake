# SPDX-License-Identifier: MIT
# The zip for Windows users, made by CPack from this build and unpacked: the program and
# its three texts and nothing else; every text with CR LF line ends only; the manual text
# in its Windows form; the licence with the notices of the runtime linked into the exe.
# Arguments: CPACK, CPACK_CONFIG, CONFIG, WORK_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
run_step(${CPACK} -G ZIP -C ${CONFIG} --config ${CPACK_CONFIG} -B ${WORK_DIR})
file(GLOB zip ${WORK_DIR}/*.zip)
run_step(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/unpacked ${CMAKE_COMMAND} -E tar xf ${zip})

file(GLOB_RECURSE files RELATIVE ${WORK_DIR}/unpacked ${WORK_DIR}/unpacked/*)
list(SORT files)
set(expected LICENSE.txt README.txt bin/springrate.exe springrate.txt)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the zip holds ${files}; expected ${expected}")
endif()

set(failures "")
# Each text: what it must hold, and what it must not (the POSIX-only parts of the manual).
set(README.txt_holds "bin\\springrate.exe" "type answers.txt | bin\\springrate.exe"
  "Outside diameter of spring [1.34 in] ?" "-1073741510" "LICENSE.txt")
set(springrate.txt_holds "springrate.exe [-h|--help|/?|--version]" "0xC000013A"
  "type answers.txt | springrate.exe")
set(springrate.txt_lacks "SIGTSTP" "nohup" "fg" "| tail" "sscanf(3)" "/usr/" "terminal's")
set(LICENSE.txt_holds "Copyright (c) 2026 the springrate developers" "the mingw-w64 project"
  "Lucent Technologies" "Keith Marshall" "winpthreads" "Lockless Inc.")
foreach(text README.txt springrate.txt LICENSE.txt)
  # The bytes, as file(READ) gives text with its CRs dropped: each a hex pair and a blank.
  file(READ ${WORK_DIR}/unpacked/${text} bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  string(REPLACE "0d 0a " "" without_crlf "${bytes}")
  if(without_crlf MATCHES "0[ad] ")
    string(APPEND failures "${text}: a line does not end in CR LF\n")
  endif()
  if(NOT bytes MATCHES "0d 0a $")
    string(APPEND failures "${text}: the last line does not end in CR LF\n")
  endif()
  file(READ ${WORK_DIR}/unpacked/${text} content)
  foreach(part ${${text}_holds})
    string(FIND "${content}" "${part}" at)
    if(at EQUAL -1)
      string(APPEND failures "${text}: lacks \"${part}\"\n")
    endif()
  endforeach()
  foreach(part ${${text}_lacks})
    string(FIND "${content}" "${part}" at)
    if(NOT at EQUAL -1)
      string(APPEND failures "${text}: holds \"${part}\", which is not for Windows\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
