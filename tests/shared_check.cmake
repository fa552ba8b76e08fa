# SPDX-License-Identifier: MIT
# Builds the module as a shared library (BUILD_SHARED_LIBS=ON) and installs it into a
# prefix of its own, checks that it exports the header's calls and nothing of detail or
# textcore and no unique symbol (which would keep it loaded for good), that it is unloaded
# by dlclose, then builds and runs the consumer against it through find_package.
# Arguments: PROJECT_DIR, CONSUMER_DIR, UNLOAD_SOURCE, WORK_DIR, VERSION, NM and the
# compiler's (tests/check_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/check_steps.cmake)
run_step(${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR}/library -DCMAKE_BUILD_TYPE=Release
         -DBUILD_SHARED_LIBS=ON -DVALUEIO_BUILD_PROGRAM=OFF -DBUILD_TESTING=OFF
         -DCMAKE_INSTALL_LIBDIR=lib ${configure_options})
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/library --target valueio)
run_step(${CMAKE_COMMAND} --install ${WORK_DIR}/library --prefix ${WORK_DIR}/prefix)

set(library ${WORK_DIR}/prefix/lib/libvalueio.so)
if(NOT EXISTS ${library} OR EXISTS ${WORK_DIR}/prefix/lib/libvalueio.a)
  message(FATAL_ERROR "the install holds no libvalueio.so, or an archive beside it")
endif()
execute_process(COMMAND ${NM} -DC --defined-only ${library} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols MATCHES "valueio::vpr_value<double>\\(char const\\*, double const&")
  message(FATAL_ERROR "libvalueio.so does not export vpr:\n${symbols}")
endif()
# A function of the internals, by its name (an exported call may take a detail type).
if(symbols MATCHES " [A-Za-z] (valueio::detail|textcore)::")
  message(FATAL_ERROR "libvalueio.so exports internals:\n${symbols}")
endif()
# A GNU unique symbol ("u") makes the dynamic loader keep the library mapped after dlclose.
string(REGEX MATCHALL "[^\n]* u [^\n]*" unique "${symbols}")
if(unique)
  message(FATAL_ERROR "libvalueio.so exports unique symbols:\n${unique}")
endif()
run_step(${CXX} ${cxx_flags} -o ${WORK_DIR}/unload_check ${UNLOAD_SOURCE} -ldl)
run_step(${EMULATOR} ${WORK_DIR}/unload_check ${library})

run_step(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -DCMAKE_BUILD_TYPE=Release
         -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DVALUEIO_VERSION=${VERSION} ${configure_options})
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer --target consumer)
check_output(${WORK_DIR}/consumer/consumer "Coils [7] ? coils = 7\nrate = 105.398 lb/in\n")
