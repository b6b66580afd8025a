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

# mbt_export_headers(target): the target's users see its own headers, and no other module's,
# under their paths from the source root ("platform/xml/Xml.h"). The headers listed among the
# target's sources are linked into a folder of the build tree kept for this target alone, and
# that folder is all the target exports: including a header of a module one does not link is a
# compile error, so the link lines stay the true map of who uses whom. A header-only module lists
# its headers as the sources of its INTERFACE library (a FILE_SET would export its base folder,
# the whole source root, to every user).
function(mbt_export_headers target)
  get_target_property(headers ${target} SOURCES)
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS headers)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${header} NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    cmake_path(GET relative PARENT_PATH folder)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()
