# SPDX-License-Identifier: MIT
# The zip for Windows users, as make windows makes it in a build folder of its own, and
# unpacked: one folder, springrate-<version>-win64, that holds the program and its three
# texts and nothing else; every text with CR LF line ends only; the manual text in its
# Windows form; the licence with the notices of the runtime linked into the exe. Building
# it starts no Wine: the Wine programs on PATH are stand-ins that note their start and fail.
# Arguments: PROJECT_DIR, VERSION, WORK_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
find_program(MAKE NAMES make REQUIRED)
set(stand_ins ${WORK_DIR}/wine-stand-ins)
set(started ${WORK_DIR}/wine-started.txt)
foreach(program wine wine64 wineserver wineboot)
  file(WRITE ${stand_ins}/${program} "#!/bin/sh\necho \"${program} $*\" >> '${started}'\nexit 1\n")
  file(CHMOD ${stand_ins}/${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
# Not the make that runs this test, if one does: its jobs and variables stay its own.
set(jobs 4)
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
endif()
run_step(${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
  --unset=CMAKE_ARGS "PATH=${stand_ins}:$ENV{PATH}"
  ${MAKE} -C ${PROJECT_DIR} windows BUILD_DIR=${WORK_DIR}/fresh JOBS=${jobs})
if(EXISTS ${started})
  file(READ ${started} programs)
  message(FATAL_ERROR "building the zip started Wine:\n${programs}")
endif()
set(folder springrate-${VERSION}-win64)
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
run_step(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/unpacked
  ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/fresh-windows/${folder}.zip)

file(GLOB_RECURSE files RELATIVE ${WORK_DIR}/unpacked ${WORK_DIR}/unpacked/*)
list(SORT files)
set(expected LICENSE.txt README.txt bin/springrate.exe springrate.txt)
list(TRANSFORM expected PREPEND ${folder}/)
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
  file(READ ${WORK_DIR}/unpacked/${folder}/${text} bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  string(REPLACE "0d 0a " "" without_crlf "${bytes}")
  if(without_crlf MATCHES "0[ad] ")
    string(APPEND failures "${text}: a line does not end in CR LF\n")
  endif()
  if(NOT bytes MATCHES "0d 0a $")
    string(APPEND failures "${text}: the last line does not end in CR LF\n")
  endif()
  file(READ ${WORK_DIR}/unpacked/${folder}/${text} content)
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
