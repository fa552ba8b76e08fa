# SPDX-License-Identifier: MIT
# Run by CPack for each generator after installing into its staging folders. The files'
# time stamp is the release date (see cmake/packaging.cmake) unless SOURCE_DATE_EPOCH is
# given. For DEB it adds what a Debian package carries beside the install's own files. In
# each package's folder: usr/share/doc/<package>/ with copyright, changelog.Debian.gz and
# the upstream changelog.gz; the manual pages gzipped; the archives stripped of their
# debugging information (CPack strips only executables and shared libraries), and every
# binary of the .comment and .note sections, as dh_strip does it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SPRINGRATE_EPOCH})
endif()
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

function(gzip_to source target)
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${target} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${source} failed")
  endif()
endfunction()

foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  set(doc ${root}/share/doc/${package})
  file(MAKE_DIRECTORY ${doc})
  file(COPY ${CPACK_SPRINGRATE_DEBIAN_FILES}/copyright DESTINATION ${doc})
  gzip_to(${CPACK_SPRINGRATE_DEBIAN_FILES}/changelog.Debian ${doc}/changelog.Debian.gz)
  gzip_to(${CPACK_SPRINGRATE_CHANGELOG} ${doc}/changelog.gz)

  file(GLOB_RECURSE pages ${root}/share/man/*)
  foreach(page ${pages})
    if(NOT page MATCHES "\\.gz$")
      gzip_to(${page} ${page}.gz)
      file(REMOVE ${page})
    endif()
  endforeach()

  if(CPACK_STRIP_FILES)
    file(GLOB_RECURSE files ${root}/*)
    foreach(file ${files})
      file(READ ${file} magic LIMIT 4 HEX)
      if(file MATCHES "\\.a$")
        set(options --strip-debug --enable-deterministic-archives)
      elseif(magic STREQUAL "7f454c46")  # ELF, already stripped by CPack
        set(options)
      else()
        continue()
      endif()
      execute_process(COMMAND strip ${options} --remove-section=.comment --remove-section=.note
                              ${file} RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip ${file} failed")
      endif()
    endforeach()
  endif()
endforeach()
