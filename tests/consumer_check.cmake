# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, then builds and runs the consumer against it
# with the same compiler and flags, through find_package and through pkg-config, each in
# C++17 and in C++20 (whose typed calls check their literal specs while compiling). The
# example program is built against the install as well.
# Arguments: BUILD_DIR, CONFIG, SOURCE_DIR, EXAMPLE_DIR, WORK_DIR, and the build's VERSION,
# BINDIR, LIBDIR, INCLUDEDIR, USER_DOCS (the texts installed with the program) and its
# compiler's (tests/check_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
foreach(dir BINDIR LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} is absolute (${${dir}}): such an install "
      "cannot be put into a prefix of its own, which this test needs")
  endif()
endforeach()
# Installed component by component, as the packages are: each writes a manifest of its own
# (install_manifest_<component>.txt), not the build's install_manifest.txt that make
# uninstall reads.
foreach(component program development)
  run_step(${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${WORK_DIR}/prefix
           --component ${component})
endforeach()
foreach(installed ${BINDIR}/springrate${EXE} ${USER_DOCS} ${INCLUDEDIR}/valueio/valueio.h
                  ${LIBDIR}/pkgconfig/valueio.pc ${LIBDIR}/cmake/valueio/valueioConfig.cmake)
  if(NOT EXISTS ${WORK_DIR}/prefix/${installed})
    message(FATAL_ERROR "the install lacks ${installed}")
  endif()
endforeach()
set(consumer_output "Coils [7] ? coils = 7\nrate = 105.398 lb/in\n")
set(standards 17 20)
foreach(standard ${standards})
  run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build-c++${standard}
           -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release
           -DVALUEIO_VERSION=${VERSION} -DCMAKE_CXX_STANDARD=${standard}
           ${configure_options})
  run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/build-c++${standard})
  check_output(${WORK_DIR}/build-c++${standard}/consumer${EXE} "${consumer_output}")
  # The module in a shared object.
  check_output(${WORK_DIR}/build-c++${standard}/plugin_host${EXE} "rate = 12.345678 E3 lb/in\n")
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
foreach(standard ${standards})
  run_step(${CXX} ${cxx_flags} -std=c++${standard} ${SOURCE_DIR}/main.cpp ${pc_flags}
           -o ${WORK_DIR}/consumer_pkgconfig_c++${standard}${EXE})
  check_output(${WORK_DIR}/consumer_pkgconfig_c++${standard}${EXE} "${consumer_output}")
endforeach()

# The example program, on its own against the install.
run_step(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/example
         -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release ${configure_options})
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
file(WRITE ${WORK_DIR}/example-answers "steel\n\nx\n12\n\n2.5\n")
check_output(${WORK_DIR}/example/valueio_example${EXE} "Material [music wire] ? Grade [A] ? \
Active coils [8] ? Batch size [120,000 pieces] ? Wire diameter [0.157 in] ? \
Rate [105.398 lb/in] ? Material = steel\nGrade = A\nActive coils = 8\nBatch size = 12\n\
Wire diameter = 0.157 in\nRate = 2.5 E0 lb/in\n" ${WORK_DIR}/example-answers)
