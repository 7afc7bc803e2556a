# Shared build helpers.

set(ARENA_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O3 reports overlapping copies inside std::string concatenation that cannot happen
# (a known false positive of its restrict analysis); keep it a warning there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ARENA_WARNINGS -Wno-error=restrict)
endif()

function(arena_target_flags target)
  target_compile_options(${target} PRIVATE ${ARENA_WARNINGS})
endfunction()

if(ARENA_SANITIZE)
  string(REPLACE ";" "," _san "${ARENA_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_san})
endif()

# add_subdirectory for each child folder of DIR that has a CMakeLists.txt, in name order.
function(arena_add_subdirs dir)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${_child}/CMakeLists.txt)
      add_subdirectory(${dir}/${_child})
    endif()
  endforeach()
endfunction()

# arena_engine_module(NAME SOURCES... [DEPS libs...] [SYSTEM_INCLUDES dirs...])
# Defines engine_<NAME> from the sources of engine/<NAME>/ and adds it to the umbrella arena_engine.
function(arena_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;SYSTEM_INCLUDES" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${_src})
  target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(M_SYSTEM_INCLUDES)
    target_include_directories(engine_${name} SYSTEM PUBLIC ${M_SYSTEM_INCLUDES})
  endif()
  target_link_libraries(engine_${name} PUBLIC ${M_DEPS})
  arena_target_flags(engine_${name})
  if(NOT TARGET arena_engine)
    add_library(arena_engine INTERFACE)
  endif()
  target_link_libraries(arena_engine INTERFACE engine_${name})
endfunction()

# arena_test(NAME SOURCES... DEPS libs...): one GoogleTest binary registered with CTest.
function(arena_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  arena_target_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()
