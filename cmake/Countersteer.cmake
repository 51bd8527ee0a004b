# Shared compile settings and the helpers every module uses.
add_library(cs_options INTERFACE)
target_compile_options(cs_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                            -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict hits inside std::string concatenation at -O3.
target_compile_options(cs_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(COUNTERSTEER_WERROR)
  target_compile_options(cs_options INTERFACE -Werror)
endif()
if(COUNTERSTEER_SANITIZE)
  target_compile_options(cs_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(cs_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(cs_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(cs_options INTERFACE
  COUNTERSTEER_VERSION="${PROJECT_VERSION}"
  COUNTERSTEER_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# cs_module(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
function(cs_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE cs_options ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC cs_options ${ARGN})
  endif()
endfunction()

# cs_test_dir(NAME DIR [LIBS ...]): one GoogleTest binary of every .cpp below DIR.
function(cs_test_dir name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  cs_test_binary(${name} "${srcs}" ${ARGN})
endfunction()

# cs_rules_test_dir(NAME DIR LIBS <libs...> WHOLE_GAME <files...>): the tests of a rules folder
# link only the rules libraries given, so the build proves that layer stands without the scenes
# and the app; the files named WHOLE_GAME (relative to DIR: they build real scenes or run
# scripts) go into NAME_game, linked with the app.
function(cs_rules_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LIBS;WHOLE_GAME")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(game_srcs)
  foreach(f ${arg_WHOLE_GAME})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${f})
    list(APPEND game_srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${f})
  endforeach()
  cs_test_binary(${name} "${srcs}" ${arg_LIBS})
  cs_test_binary(${name}_game "${game_srcs}" cs_app)
endfunction()

function(cs_test_binary name srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE cs_options GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  target_compile_definitions(${name} PRIVATE COUNTERSTEER_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
