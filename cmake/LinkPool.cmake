# Every program takes the whole game archive, and a link needs several times a compiler's memory (most with
# the sanitizers' instrumentation): links get a Ninja pool of their own, as many at once as the memory free
# when the build is configured holds. KESTRANE_LINK_JOBS sets the number by hand.
set(KESTRANE_LINK_JOBS "" CACHE STRING "Links run at once (empty: from the free memory)")
if(KESTRANE_LINK_JOBS)
  set(link_jobs ${KESTRANE_LINK_JOBS})
else()
  # Twice the peak of one link of the largest program (/usr/bin/time -v): half the memory for the links,
  # the rest for the compilers that run beside them.
  if(KESTRANE_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(link_mb 4000)
  else()
    set(link_mb 2200)
  endif()
  cmake_host_system_information(RESULT free_mb QUERY AVAILABLE_PHYSICAL_MEMORY)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR link_jobs "${free_mb} / ${link_mb}")
  if(link_jobs LESS 1)
    set(link_jobs 1)
  elseif(link_jobs GREATER cores)
    set(link_jobs ${cores})
  endif()
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS kestrane_link=${link_jobs})
set(CMAKE_JOB_POOL_LINK kestrane_link)
message(STATUS "Links: ${link_jobs} at a time")
