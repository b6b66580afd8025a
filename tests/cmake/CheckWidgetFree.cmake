# Builds the widget-free guard's probes: each widget probe must fail with the guard's message
# (a failure for any other reason proves nothing), the Core probe must build.
#   cmake -D BUILD_DIR=<build> -D WIDGET_PROBES=<target,...> -D CORE_PROBE=<target> -P CheckWidgetFree.cmake
cmake_minimum_required(VERSION 3.25)
set(guard_message "A widget-free module includes a Qt Widgets header")
string(REPLACE "," ";" probes "${WIDGET_PROBES}")
foreach(probe IN LISTS probes)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${probe} built: the guard let its widget header through")
  endif()
  string(FIND "${output}" "${guard_message}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${probe} failed, but not for the guard's reason:\n${output}")
  endif()
  message(STATUS "${probe} refused by the guard")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${CORE_PROBE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CORE_PROBE}, on Qt Core alone, did not build under the guard:\n${output}")
endif()
message(STATUS "${CORE_PROBE} built")
