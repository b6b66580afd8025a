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

# mbt_refuse_links(target pattern why): the configuration fails when target links a library whose
# name matches pattern, itself or through the modules it links (checked once every target exists).
function(mbt_refuse_links target pattern why)
  # A deferred call reads its arguments when it runs: bracket them to pass today's values.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
    CALL _mbt_check_links [[${target}]] [[${pattern}]] [[${why}]])")
endfunction()
function(_mbt_check_links target pattern why)
  set(queue ${target})
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(current STREQUAL target)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
      endif()
    endif()
    foreach(link IN LISTS links)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
      if(link MATCHES "${pattern}")
        message(FATAL_ERROR "${target} ${why}, yet links ${link} (through ${current}).")
      endif()
      if(TARGET ${link} AND NOT link IN_LIST seen)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND queue ${link})
          list(APPEND seen ${link})
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()

# mbt_widget_free(target): the module uses no widget, and the build keeps it so. Every Qt
# Widgets header includes <QtWidgets/qtwidgetsglobal.h> first, so a folder searched before Qt's
# own, holding one that stops with #error, fails any of the module's sources that include a
# widget header, however spelled (<QWidget>, <QtWidgets/QWidget>, <QtWidgets>); Qt Widgets'
# include folders come after it so that each spelling reaches the guard instead of "no such
# file". Linking Qt6::Widgets, even through another module, fails the configuration. A
# header-only module has nothing to compile: each of its headers is compiled alone under the
# guard.
set(MBT_WIDGET_GUARD ${CMAKE_CURRENT_LIST_DIR}/widgetguard)
function(mbt_widget_free target)
  set(guarded ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(guarded ${target}_widget_free)
    get_target_property(headers ${target} SOURCES)
    set(sources)
    foreach(header IN LISTS headers)
      cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
      string(MAKE_C_IDENTIFIER ${relative} name)
      set(source ${CMAKE_CURRENT_BINARY_DIR}/${guarded}/${name}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${relative}\"\n")
      list(APPEND sources ${source})
    endforeach()
    add_library(${guarded} OBJECT ${sources})
    set_target_properties(${guarded} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${guarded} PRIVATE ${target})
  endif()
  target_include_directories(${guarded} BEFORE PRIVATE ${MBT_WIDGET_GUARD})
  target_include_directories(${guarded} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  mbt_refuse_links(${target} "^Qt6?::Widgets$" "is widget-free")
endfunction()
