# kivora_sources(DIR LIB_VAR TEST_VAR): DIR/*.cpp split into library sources and *_test.cpp files.
function(kivora_sources dir lib_var test_var)
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(lib_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  set(${lib_var} ${lib_sources} PARENT_SCOPE)
  set(${test_var} ${test_sources} PARENT_SCOPE)
endfunction()

# GoogleTest and nlohmann/json cost more to parse than most test files: every test program reuses
# one header precompiled once (about 160 MB each, so one copy per program filled the build folder).
# It takes the flags every test program has (-pthread among them) from the test support; a program
# whose flags differ would silently parse the headers again, so -Winvalid-pch says so.
if(KIVORA_PCH)
  add_library(kivora_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(kivora_test_pch PRIVATE uitest uitest_core deps::json)
  target_compile_options(kivora_test_pch PRIVATE ${KIVORA_TEST_COMPILE_FLAGS})
  target_precompile_headers(kivora_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <functional> <memory> <string> <vector>)
endif()

# kivora_tests(NAME LIB SOURCES... [TEST_DEPS ...]): one test executable NAME_tests of SOURCES
# (with the test support of platform/testing), linked with LIB and registered with CTest test by test.
function(kivora_tests name lib)
  cmake_parse_arguments(T "" "" "TEST_DEPS" ${ARGN})
  if(NOT T_UNPARSED_ARGUMENTS)
    return()
  endif()
  add_executable(${name}_tests ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_tests PRIVATE ${lib} uitest uitest_core ${T_TEST_DEPS})
  target_compile_options(${name}_tests PRIVATE ${KIVORA_TEST_COMPILE_FLAGS})
  if(KIVORA_PCH)
    target_precompile_headers(${name}_tests REUSE_FROM kivora_test_pch)
    target_compile_options(${name}_tests PRIVATE -Winvalid-pch)
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KIVORA_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets" TIMEOUT 120 LABELS ${name})
  if(KIVORA_SANITIZER_ENVIRONMENT)
    # gtest_discover_tests passes one ENVIRONMENT entry only, so a second file, run after the
    # discovered tests are added, gives them the whole list.
    set(env "KIVORA_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets" ${KIVORA_SANITIZER_ENVIRONMENT})
    set(extra "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_environment.cmake")
    file(WRITE ${extra} "foreach(t IN LISTS ${name}_tests_TESTS)\n"
                        "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT \"${env}\")\n"
                        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${extra})
  endif()
endfunction()

# kivora_library(NAME [STATIC] SOURCES...): shared unless KIVORA_SHARED_LIBS is off or STATIC is given.
function(kivora_library name)
  cmake_parse_arguments(K "STATIC" "" "" ${ARGN})
  if(KIVORA_SHARED_LIBS AND NOT K_STATIC)
    add_library(${name} SHARED ${K_UNPARSED_ARGUMENTS})
    # Calls inside a library bind to its own definitions at link time: no lookup through the PLT for
    # them, and the compiler may inline across them as in a static build.
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  else()
    add_library(${name} STATIC ${K_UNPARSED_ARGUMENTS})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(KIVORA_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # gcc takes every file of a unit for a header, and a class of a file with a member of that
      # file's anonymous namespace for one a second file could see. No file is included twice; the
      # test programs, compiled file by file, still check the real headers.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# kivora_module(NAME DIR [STATIC] DEPS ...): a library of DIR/*.cpp and, when DIR has *_test.cpp
# files, one test executable NAME_tests.
function(kivora_module name dir)
  cmake_parse_arguments(M "STATIC" "" "DEPS;TEST_DEPS" ${ARGN})
  kivora_sources(${dir} lib_sources test_sources)
  if(NOT lib_sources)
    set(lib_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(kind "")
  if(M_STATIC)
    set(kind STATIC)
  endif()
  kivora_library(${name} ${kind} ${lib_sources})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  kivora_tests(${name} ${name} ${test_sources} TEST_DEPS ${M_TEST_DEPS})
endfunction()

# kivora_layer(NAME DIRS ... DEPS ...): one library NAME of the folders DIRS, whose code may
# use each other freely, and one test executable per folder, named after the folder
# (kivora/team -> kivora_team_tests).
function(kivora_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(layer_sources "")
  foreach(dir IN LISTS L_DIRS)
    kivora_sources(${dir} lib_sources test_sources)
    list(APPEND layer_sources ${lib_sources})
    string(REPLACE "/" "_" test_name ${dir})
    set(tests_${test_name} ${test_sources})
  endforeach()
  kivora_library(${name} ${layer_sources})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  foreach(dir IN LISTS L_DIRS)
    string(REPLACE "/" "_" test_name ${dir})
    kivora_tests(${test_name} ${name} ${tests_${test_name}} TEST_DEPS ${L_TEST_DEPS})
  endforeach()
endfunction()
