# One program per tests/fuzz/*_fuzz.cpp: fuzz_<name>, with its seed corpus in tests/fuzz/corpus/<name>.
# With KESTRANE_FUZZ (clang, scripts/fuzz) each is a libFuzzer target; otherwise a plain main replays the
# corpus, as the CTest test fuzz_<name>, so every commit runs every harness over its seeds.
option(KESTRANE_FUZZ "Build the fuzz harnesses as libFuzzer targets (needs clang)" OFF)

function(kestrane_fuzz_targets)
  file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  add_custom_target(fuzz_all)
  foreach(h ${harnesses})
    get_filename_component(n ${h} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" n ${n})
    if(KESTRANE_FUZZ)
      add_executable(fuzz_${n} ${h})
      target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer)
    else()
      add_executable(fuzz_${n} ${h} ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
      add_test(NAME fuzz_${n} COMMAND fuzz_${n} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${n})
      set_tests_properties(fuzz_${n} PROPERTIES TIMEOUT 300)
    endif()
    if(n MATCHES "^runner_")  # the runner's own readers live in the app, not in a library
      target_sources(fuzz_${n} PRIVATE ${CMAKE_SOURCE_DIR}/app/Script.cpp ${CMAKE_SOURCE_DIR}/app/Options.cpp)
    endif()
    target_link_libraries(fuzz_${n} PRIVATE game)
    if(TARGET kestrane_devserver)
      target_link_libraries(fuzz_${n} PRIVATE kestrane_devserver)
    endif()
    add_dependencies(fuzz_all fuzz_${n})
  endforeach()
endfunction()
