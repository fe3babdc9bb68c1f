# kivora_module(NAME DIR DEPS ...): a static library of DIR/*.cpp and, when DIR has *_test.cpp
# files, one test executable NAME_tests (with the test support of platform/testing) registered
# with CTest test by test.
function(kivora_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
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
  if(NOT lib_sources)
    set(lib_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${lib_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_definitions(${name} PUBLIC KIVORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} uitest uitest_core ${M_TEST_DEPS})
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
  endif()
endfunction()
