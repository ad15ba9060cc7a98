# One program per tests/fuzz/*_fuzz.cpp: fuzz_<name>, with its seed corpus in tests/fuzz/corpus/<name>.
# With KESTRANE_FUZZ (clang, scripts/fuzz) each is a libFuzzer target; otherwise a plain main replays the
# corpus, as the CTest test fuzz_<name>, so every commit runs every harness over its seeds.
option(KESTRANE_FUZZ "Build the fuzz harnesses as libFuzzer targets (needs clang)" OFF)
option(KESTRANE_CLANG_CHECK "Test that every translation unit of the fuzz build compiles with clang" ON)

if(KESTRANE_FUZZ)
  # Coverage for libFuzzer, with ASan and UBSan. clang 14 cannot emit the function check's prologue data for
  # coroutines ("difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(kestrane_fuzz_targets)
  file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  add_custom_target(fuzz_all)
  # Everything fuzz_all compiles, without its links: what the clang check builds.
  add_custom_target(fuzz_compile)
  foreach(h ${harnesses})
    get_filename_component(n ${h} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" n ${n})
    set(srcs ${h})
    if(n MATCHES "^runner_")  # the runner's own readers live in the app, not in a library
      list(APPEND srcs ${CMAKE_SOURCE_DIR}/app/Script.cpp ${CMAKE_SOURCE_DIR}/app/Options.cpp)
    endif()
    if(NOT KESTRANE_FUZZ)
      list(APPEND srcs ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
    endif()
    set(libs game)
    if(TARGET kestrane_devserver)
      list(APPEND libs kestrane_devserver)
    endif()
    add_library(fuzz_${n}_objects OBJECT ${srcs})
    target_link_libraries(fuzz_${n}_objects PRIVATE ${libs})
    add_executable(fuzz_${n} $<TARGET_OBJECTS:fuzz_${n}_objects>)
    target_link_libraries(fuzz_${n} PRIVATE ${libs})
    if(KESTRANE_FUZZ)
      target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer)
    else()
      add_test(NAME fuzz_${n} COMMAND fuzz_${n} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${n})
      set_tests_properties(fuzz_${n} PROPERTIES TIMEOUT 300)
    endif()
    add_dependencies(fuzz_all fuzz_${n})
    add_dependencies(fuzz_compile fuzz_${n}_objects ${libs})
  endforeach()
  if(KESTRANE_FUZZ)
    # The plain build compiles the tests in batches (cmake/Unity.cmake); the clang check compiles each of
    # their sources on its own as well, so that no batch hides a missing include.
    get_property(tests GLOBAL PROPERTY KESTRANE_TEST_TARGETS)
    foreach(t ${tests})
      get_target_property(srcs ${t} SOURCES)
      get_target_property(libs ${t} LINK_LIBRARIES)
      add_library(${t}_compile OBJECT EXCLUDE_FROM_ALL ${srcs})
      target_link_libraries(${t}_compile PRIVATE ${libs})
      set_target_properties(${t}_compile PROPERTIES CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/SyntaxOnly.sh)
      add_dependencies(fuzz_compile ${t}_compile)
    endforeach()
  endif()
  if(NOT KESTRANE_FUZZ AND KESTRANE_CLANG_CHECK)
    kestrane_clang_check()
  endif()
endfunction()

# The CTest test clang_fuzz_compile: a second build tree with clang and the fuzz build's flags compiles
# every translation unit of fuzz_all and of the tests, one source at a time, so a change that only clang
# refuses fails here and not first in scripts/fuzz (and no batch of the plain build hides a missing include).
# No optimisation and no debug information: only whether it compiles is asked.
function(kestrane_clang_check)
  find_program(KESTRANE_CLANGXX NAMES clang++ clang++-14)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(jobs ${cores})
  if(jobs GREATER 6)
    set(jobs 6)
  endif()
  add_test(NAME clang_fuzz_compile COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}/clang-fuzz-compile
    -DCLANGXX=${KESTRANE_CLANGXX} -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER} -DJOBS=${jobs}
    -P ${CMAKE_SOURCE_DIR}/cmake/ClangFuzzCompile.cmake)
  # Started first and given its share of the processors, so it overlaps the rest of the suite.
  set_tests_properties(clang_fuzz_compile PROPERTIES TIMEOUT 1200 PROCESSORS ${jobs} COST 100000)
endfunction()
