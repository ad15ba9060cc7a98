# cmake -DSOURCE_DIR= -DBINARY_DIR= -DCLANGXX= [-DLAUNCHER=] -DJOBS= -P ClangFuzzCompile.cmake
# Configures (once) a clang build tree with the fuzz build's options and compiles its target fuzz_compile.
if(NOT CLANGXX OR CLANGXX MATCHES "NOTFOUND$")
  message(FATAL_ERROR "clang++ was not found when this build was configured; scripts/setup.sh installs it")
endif()
if(NOT EXISTS ${BINARY_DIR}/build.ninja)
  set(launcher "")
  if(LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
      -DCMAKE_CXX_COMPILER=${CLANGXX} ${launcher} -DKESTRANE_FUZZ=ON
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -DNDEBUG"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE ${BINARY_DIR}/build.ninja)
    message(FATAL_ERROR "configuring the clang build in ${BINARY_DIR} failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target fuzz_compile -- -j${JOBS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a translation unit of the fuzz build does not compile with clang (see above)")
endif()
