# SPDX-License-Identifier: MIT
# The zip for Windows users, springrate-<version>-win64.zip, made by CPack (cpack -G ZIP in
# the build folder, as make windows runs it): the "program" component alone, in one folder
# springrate-<version>-win64, that is bin/springrate.exe and three texts for Windows, each
# with CR LF line ends, for Notepad:
#   README.txt      cmake/windows/README.txt.in: running the program from the zip, with
#                   the texts it shares with the README of other systems (cmake/readme/);
#   springrate.txt  the manual page as text, in its Windows form (groff -rW1);
#   LICENSE.txt     the licence, then the notices of the mingw-w64 runtime and winpthreads
#                   that the static exe holds (cmake/windows/mingw-w64-notices.txt, from
#                   Debian's copyright file of mingw-w64).
# No development files and no troff page; `cmake --install` still gives the former.
# Read by cmake/packaging.cmake before it includes CPack.
find_program(GROFF groff REQUIRED)
set(manual_text ${PROJECT_BINARY_DIR}/springrate.txt)
add_custom_command(OUTPUT ${manual_text}
  COMMAND ${GROFF} -man -Tascii -P-cbou -rW1 ${PROJECT_BINARY_DIR}/springrate.1
          | sed "s/$/\\r/" > ${manual_text}
  DEPENDS ${PROJECT_BINARY_DIR}/springrate.1 VERBATIM)
add_custom_target(manual_text ALL DEPENDS ${manual_text})

set(windows_texts ${PROJECT_BINARY_DIR}/windows)
include(${CMAKE_CURRENT_LIST_DIR}/readme.cmake)
# The line ends of the shared texts come out as they were, so CR LF is set in a second pass.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${windows_texts}/README.lf
  @ONLY)
configure_file(${windows_texts}/README.lf ${windows_texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
file(READ ${CMAKE_CURRENT_LIST_DIR}/windows/mingw-w64-notices.txt notices)
file(CONFIGURE OUTPUT ${windows_texts}/LICENSE.txt CONTENT "${licence}\n\n${notices}" @ONLY
  NEWLINE_STYLE CRLF)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/windows/mingw-w64-notices.txt)

install(FILES ${manual_text} ${windows_texts}/README.txt ${windows_texts}/LICENSE.txt
  DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)  # springrate-<version>-win64\ holds it all
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME springrate-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
