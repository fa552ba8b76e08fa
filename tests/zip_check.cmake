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
set(springrate.txt_holds "springrate.exe [/?|/h|/help|-h|--help|--version]" "0xC000013A"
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

# The exe's resources, read back with wrestool: its icons, each the committed PNG of its
# size (app/icon/), and its version, in the fixed part (major and minor, patch and 0, as
# Explorer shows the file version) and as the texts of its Properties, in UTF-16.
find_program(WRESTOOL wrestool)
if(NOT WRESTOOL)
  message(FATAL_ERROR "${failures}wrestool is not installed (Debian: apt-get install icoutils)")
endif()
set(exe ${WORK_DIR}/unpacked/${folder}/bin/springrate.exe)
function(resource variable type name)
  execute_process(COMMAND ${WRESTOOL} -x --raw --type=${type} --name=${name} ${exe}
    OUTPUT_FILE ${WORK_DIR}/resource)
  file(READ ${WORK_DIR}/resource bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()
set(name 1)
foreach(size 16 24 32 48 256)
  resource(icon 3 ${name})  # RT_ICON
  file(READ ${PROJECT_DIR}/app/icon/springrate-${size}.png png HEX)
  string(REGEX REPLACE "(..)" "\\1 " png "${png}")
  if(NOT icon STREQUAL png)
    string(APPEND failures "springrate.exe: icon ${name} is not springrate-${size}.png\n")
  endif()
  math(EXPR name "${name} + 1")
endforeach()
resource(group 14 1)  # RT_GROUP_ICON: the five
if(NOT group MATCHES "^00 00 01 00 05 00 ")
  string(APPEND failures "springrate.exe: no icon group of five images\n")
endif()

resource(version 16 1)  # RT_VERSION
string(REPLACE "." ";" parts ${VERSION})
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
function(le16 variable value)
  math(EXPR low "${value} % 256" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "${value} / 256" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x(.)$" "0x0\\1" low ${low})
  string(REGEX REPLACE "^0x(.)$" "0x0\\1" high ${high})
  string(REPLACE "0x" "" pair "${low} ${high} ")
  set(${variable} "${pair}" PARENT_SCOPE)
endfunction()
le16(major_bytes ${major})
le16(minor_bytes ${minor})
le16(patch_bytes ${patch})
# VS_FIXEDFILEINFO: its signature and layout version, then the file version's two halves.
set(fixed "bd 04 ef fe 00 00 01 00 ${minor_bytes}${major_bytes}00 00 ${patch_bytes}")
string(FIND "${version}" "${fixed}" at)
if(at EQUAL -1)
  string(APPEND failures "springrate.exe: the fixed version is not ${VERSION}.0\n")
endif()
foreach(text "ProductName" "springrate" "ProductVersion" "FileVersion" "${VERSION}"
    "FileDescription" "Rate of a helical compression spring"
    "LegalCopyright" "Copyright (c) 2026 the springrate developers, MIT License")
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\1 00 " utf16 "${hex}")
  string(FIND "${version}" "${utf16}" at)
  if(at EQUAL -1)
    string(APPEND failures "springrate.exe: the version resource lacks \"${text}\"\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
