# SPDX-License-Identifier: MIT
# Read by cpack before it packs: the packages' time stamps are the release date (see
# cmake/packaging.cmake) unless SOURCE_DATE_EPOCH is given.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SPRINGRATE_EPOCH})
endif()
