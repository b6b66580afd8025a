# Fails when a folder under tests/ holds a CMakeLists.txt that tests/CMakeLists.txt does not
# list (its tests would silently never run).
#   cmake -D TESTS_DIR=<tests folder> -D LISTED=<folder,folder,...> -P CheckTestFolders.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" listed "${LISTED}")
file(GLOB_RECURSE lists RELATIVE ${TESTS_DIR} ${TESTS_DIR}/*/CMakeLists.txt)
set(missing "")
foreach(list IN LISTS lists)
  get_filename_component(folder ${list} DIRECTORY)
  if(NOT folder IN_LIST listed)
    list(APPEND missing ${folder})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Test folders not listed in tests/CMakeLists.txt: ${missing}")
endif()
message(STATUS "Every test folder is listed")
