# SPDX-License-Identifier: MIT
# The zip for Windows users, springrate-<version>-win64.zip, made by CPack (cpack -G ZIP in
# the build folder, as make windows runs it): the "program" component alone, that is
# springrate.exe with README.txt, LICENSE.txt and the manual page as text, springrate.txt
# (CR LF line ends, for Notepad). No development files; `cmake --install` still gives
# those. Read by cmake/packaging.cmake before it includes CPack.
find_program(GROFF groff REQUIRED)
set(manual_text ${PROJECT_BINARY_DIR}/springrate.txt)
add_custom_command(OUTPUT ${manual_text}
  COMMAND ${GROFF} -man -Tascii -P-cbou ${PROJECT_BINARY_DIR}/springrate.1
          | sed "s/$/\\r/" > ${manual_text}
  DEPENDS ${PROJECT_BINARY_DIR}/springrate.1 VERBATIM)
add_custom_target(manual_text ALL DEPENDS ${manual_text})
install(FILES ${manual_text} DESTINATION . COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME springrate-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
