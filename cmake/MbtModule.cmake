# Helpers shared by every module folder.

# mbt_add_subdirectories(a b c): adds each listed sub-folder that has a CMakeLists.txt,
# so a module can be added without editing its parent.
# Folders named in MBT_SKIP_MODULES (paths relative to the source root) are left out, which
# lets one module be built while another is half-written.
set(MBT_SKIP_MODULES "" CACHE STRING "Module folders to leave out of the build")
function(mbt_add_subdirectories)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir IN LISTS ARGN)
    if(here)
      set(path ${here}/${dir})
    else()
      set(path ${dir})
    endif()
    if(path IN_LIST MBT_SKIP_MODULES)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# mbt_add_gtest(name SOURCES ... LIBS ...): one test executable, its cases registered with
# CTest one by one, run offscreen with an isolated settings home (see tests/support).
function(mbt_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} mbt_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE MBT_OUTPUT_DIR="${MBT_OUTPUT_DIR}"
    MBT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(MBT_SANITIZER_ENVIRONMENT)
    # The sanitizers' options go on every case once discovery has named them (${name}_TESTS):
    # a list value would not survive the discovery's own PROPERTIES handling.
    list(TRANSFORM MBT_SANITIZER_ENVIRONMENT REPLACE "^([A-Z_]+)=" "\\1=set:" OUTPUT_VARIABLE modification)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_sanitizers.cmake)
    file(WRITE ${script} "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION \"${modification}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
