# SPDX-License-Identifier: MIT
# Packages made with CPack from the install components, whose names every generator uses:
#   program      springrate, its manual page and its README for users (with the screen
#                picture);
#   development  the module's archive, headers, CMake package and pkg-config file.
# Development files never go into a user's package.
#
# `make deb` runs `cpack -G DEB` on a build with the flags of dpkg-buildflags and the
# prefix /usr: springrate_<version>-1_<arch>.deb and libvalueio-dev_<version>-1_<arch>.deb,
# each with its copyright (Debian's machine-readable format), changelog.Debian.gz and the
# upstream changelog from the release on, its manual pages gzipped and its binaries
# stripped. springrate's README is the one for users of the installed program.
# The package's name and version are CPack's defaults, the project's.
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_STRIP_FILES ON)
# Who answers for the packages; a distribution or a fork sets its own.
set(SPRINGRATE_PACKAGE_MAINTAINER "springrate developers <springrate@users.noreply.invalid>"
  CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_CONTACT "${SPRINGRATE_PACKAGE_MAINTAINER}")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE springrate)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME springrate)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "rate of a helical compression spring from three measurements
springrate asks for the outside diameter of a helical compression spring, its
wire diameter and its compressed length, in inches, each with a default, and
prints the spring constant in pounds per inch. On a terminal the dialogue is
shown yellow on green, and the terminal's colours come back however the program
ends.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvalueio-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The archive calls into the C++ runtime of the compiler that built it (std::from_chars and
# std::to_chars for floating types), and the header includes the standard library's
# headers. The program's dependencies come from dpkg-shlibdeps.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libstdc++-${gcc_major}-dev | libstdc++-dev")
endif()
# CPack writes no Multi-Arch field of its own: it follows the Priority line.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_PRIORITY "optional\nMulti-Arch: same")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "console input and output of single values (static library)
valueio prompts for single values with defaults and renders numbers, driven by
printf-style conversion specs such as lf, d or %8.3lf: with the fewest decimals
that reproduce a value, in engineering notation where the rendering has an
exponent, and with commas between groups of three digits. It allocates nothing,
throws nothing and keeps nothing between calls.
.
This package holds the static library, the C++17 headers, a CMake package
(find_package(valueio)) and a pkg-config file.")

# The files that a Debian package carries beside its own, made here and put into each
# package's folder by cmake/debian/package_files.cmake before CPack packs it, which also
# sets the time stamp of every package's files.
set(deb_doc_dir ${PROJECT_BINARY_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " SPRINGRATE_LICENCE_TEXT "${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${deb_doc_dir}/copyright @ONLY)
# The release date in seconds since 1970: the time stamp of every file in the packages,
# which makes them reproducible byte for byte, unless SOURCE_DATE_EPOCH is given. Its day
# is the day number of the civil date (a year counted from March, so that the leap day
# ends it) less that of 1970-01-01.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ymd "${SPRINGRATE_RELEASE_DATE}")
math(EXPR before_march "(14 - ${CMAKE_MATCH_2}) / 12")
math(EXPR y "${CMAKE_MATCH_1} + 4800 - ${before_march}")
math(EXPR m "${CMAKE_MATCH_2} + 12 * ${before_march} - 3")
math(EXPR CPACK_SPRINGRATE_EPOCH "86400 * (${CMAKE_MATCH_3} + (153 * ${m} + 2) / 5\
  + 365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 - 2472633)")
# The Debian changelog's date: that time in RFC 5322 form, which string(TIMESTAMP) writes
# for the time that SOURCE_DATE_EPOCH gives it.
set(given_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SPRINGRATE_EPOCH})
string(TIMESTAMP SPRINGRATE_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${given_epoch}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${deb_doc_dir}/changelog.Debian @ONLY)

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/package_files.cmake)
set(CPACK_SPRINGRATE_DEBIAN_FILES ${deb_doc_dir})
# The upstream changelog starts at the packages' release, the entry of their version: the
# changes made since (## [Unreleased]) are in no release yet. A version without an entry
# takes every entry.
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changes)
string(FIND "${changes}" "\n## [${PROJECT_VERSION}]" release_at)
if(release_at EQUAL -1)
  string(FIND "${changes}" "\n## " release_at)
endif()
math(EXPR release_at "${release_at} + 1")
string(SUBSTRING "${changes}" ${release_at} -1 changes)
file(WRITE ${deb_doc_dir}/changelog "${changes}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_SPRINGRATE_CHANGELOG ${deb_doc_dir}/changelog)

# A Windows build makes the users' zip from the program component alone.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging-windows.cmake)
  set(CPACK_COMPONENTS_ALL program)
endif()

include(CPack)
