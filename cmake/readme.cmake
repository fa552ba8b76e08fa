# SPDX-License-Identifier: MIT
# The texts that the READMEs for users of the installed program share: cmake/readme/README.in
# (installed beside the manual page) and cmake/windows/README.txt.in (in the Windows zip).
# Each of cmake/readme/<part>.txt is SPRINGRATE_README_<PART> for configure_file.
foreach(part purpose questions status)
  set(file ${CMAKE_CURRENT_LIST_DIR}/readme/${part}.txt)
  file(READ ${file} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(TOUPPER ${part} upper)
  set(SPRINGRATE_README_${upper} "${text}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endforeach()
