# Through the engine's headers nearly every source parses the JSON library, glm and much of the standard
# library. They are parsed once per build, into one precompiled header that every C++ target reuses (all
# share one set of flags). Project headers stay out of it, so an edit to one rebuilds only its includers.
option(KESTRANE_PCH "Precompile the widely used library headers" ON)

set(KESTRANE_PCH_GCC_SKIP
  ${CMAKE_SOURCE_DIR}/core/data/GameDataManager.cpp
  ${CMAKE_SOURCE_DIR}/lobby/UI_SelectionReward.cpp
  ${CMAKE_SOURCE_DIR}/lobby/User_Comment.cpp
  ${CMAKE_SOURCE_DIR}/net/ProtocolUtil.cpp
  ${CMAKE_SOURCE_DIR}/tests/lobby/nickname_test.cpp)

function(kestrane_precompile_all)
  if(NOT KESTRANE_PCH)
    return()
  endif()
  add_library(kestrane_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
  target_link_libraries(kestrane_pch PRIVATE engine_deps)
  target_precompile_headers(kestrane_pch PRIVATE
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem> <functional>
    <map> <memory> <optional> <set> <span> <sstream> <string> <string_view> <typeindex> <unordered_map>
    <unordered_set> <utility> <variant> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)
  kestrane_all_targets(targets)
  # gcc 12 loses the system-header mark of the standard library's lines in a precompiled header, so its
  # false -Warray-bounds on some std::string concatenations (gcc bug 105651) shows up in these.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${KESTRANE_PCH_GCC_SKIP} DIRECTORY ${CMAKE_SOURCE_DIR}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT t STREQUAL kestrane_pch AND type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_precompile_headers(${t} REUSE_FROM kestrane_pch)
    endif()
  endforeach()
endfunction()
