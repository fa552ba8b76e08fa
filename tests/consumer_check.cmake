# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, then builds and runs the consumer against it
# with the same compiler and flags, through find_package and through pkg-config, each in
# C++17 and in C++20 (whose typed calls check their literal specs while compiling). The
# example program is built against the install as well.
# Arguments: BUILD_DIR, CONFIG, SOURCE_DIR, EXAMPLE_DIR, WORK_DIR, and the build's VERSION,
# BINDIR, LIBDIR, INCLUDEDIR, USER_DOCS (the texts installed with the program), CXX and
# CXX_FLAGS; for a cross build also TOOLCHAIN
# (the toolchain file), EMULATOR (what runs its programs), EXE (the suffix of a program's
# file) and LINK_FLAGS (the toolchain's, for the direct compile). Output lines are
# compared with their CR LF taken as LF.
file(REMOVE_RECURSE ${WORK_DIR})
if(TOOLCHAIN)
  set(toolchain_option -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_FIND_ROOT_PATH=${WORK_DIR}/prefix)
endif()
foreach(dir BINDIR LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} is absolute (${${dir}}): such an install "
      "cannot be put into a prefix of its own, which this test needs")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
# Installing writes the build's install_manifest.txt, which make uninstall reads: it is
# kept as it was.
set(manifest ${BUILD_DIR}/install_manifest.txt)
if(EXISTS ${manifest})
  file(READ ${manifest} kept_manifest)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG}
                        --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(DEFINED kept_manifest)
  file(WRITE ${manifest} "${kept_manifest}")
else()
  file(REMOVE ${manifest})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing the build failed:\n${out}")
endif()
foreach(installed ${BINDIR}/springrate${EXE} ${USER_DOCS} ${INCLUDEDIR}/valueio/valueio.h
                  ${LIBDIR}/pkgconfig/valueio.pc ${LIBDIR}/cmake/valueio/valueioConfig.cmake)
  if(NOT EXISTS ${WORK_DIR}/prefix/${installed})
    message(FATAL_ERROR "the install lacks ${installed}")
  endif()
endforeach()
function(check_consumer program)
  execute_process(COMMAND ${EMULATOR} ${program}${EXE} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(REPLACE "\r\n" "\n" out "${out}")
  set(expected "Coils [7] ? coils = 7\nrate = 105.398 lb/in\n")
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program} printed:\n${out}\nexpected:\n${expected}")
  endif()
endfunction()
set(standards 17 20)
foreach(standard ${standards})
  run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build-c++${standard}
           -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release
           -DVALUEIO_VERSION=${VERSION} -DCMAKE_CXX_STANDARD=${standard}
           ${toolchain_option} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
  run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/build-c++${standard})
  check_consumer(${WORK_DIR}/build-c++${standard}/consumer)
  execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/build-c++${standard}/plugin_host${EXE}
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL "rate = 12.345678 E3 lb/in\n")
    message(FATAL_ERROR "C++${standard}: the program with the module in a shared object "
      "printed:\n${out}")
  endif()
endforeach()

# The same consumer built with nothing but the flags that pkg-config gives.
find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  if("$ENV{VALUEIO_ALLOW_SKIP}" STREQUAL "1")
    message("SKIPPED: pkg-config is not installed")
    return()
  endif()
  message(FATAL_ERROR "pkg-config is not installed (Debian: apt-get install pkgconf)")
endif()
set(ENV{PKG_CONFIG_PATH} ${WORK_DIR}/prefix/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs "valueio = ${VERSION}"
                OUTPUT_VARIABLE pc_flags RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find valueio in ${WORK_DIR}/prefix")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINK_FLAGS}")
foreach(standard ${standards})
  run_step(${CXX} ${cxx_flags} -std=c++${standard} ${SOURCE_DIR}/main.cpp ${pc_flags}
           -o ${WORK_DIR}/consumer_pkgconfig_c++${standard}${EXE})
  check_consumer(${WORK_DIR}/consumer_pkgconfig_c++${standard})
endforeach()

# The example program, on its own against the install.
run_step(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/example
         -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release
         ${toolchain_option} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
file(WRITE ${WORK_DIR}/example-answers "steel\n\nx\n12\n\n2.5\n")
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/example/valueio_example${EXE}
                INPUT_FILE ${WORK_DIR}/example-answers OUTPUT_VARIABLE out RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT status EQUAL 0 OR NOT out MATCHES "Material = steel\nGrade = A\n.*Rate = 2.5 E0 lb/in\n$")
  message(FATAL_ERROR "the example built against the install printed:\n${out}")
endif()
