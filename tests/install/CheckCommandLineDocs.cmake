# cmake -D PROGRAM=<program> -D MAN_PAGE=<page> -D COMPLETION=<script> -D WORK_DIR=<scratch> -P CheckCommandLineDocs.cmake
# `man -l` renders the page without a warning, `bash -n` reads the completion script, and the
# page and the completion of "--" name every long option of the program's --help.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK_DIR} XDG_CONFIG_HOME=${WORK_DIR} LANG=C.UTF-8 LC_ALL=C.UTF-8
                        ${PROGRAM} --help
  RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--help failed (${status}): ${errors}")
endif()
string(REGEX MATCHALL "--[a-z][a-z-]+" options "${help}")
list(REMOVE_DUPLICATES options)
list(LENGTH options found)
if(found EQUAL 0)
  message(FATAL_ERROR "no option in --help:\n${help}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=100 LANG=C.UTF-8 man --warnings -l ${MAN_PAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${MAN_PAGE} failed (${status}):\n${warnings}")
endif()

execute_process(COMMAND bash -n ${COMPLETION} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bash -n ${COMPLETION}:\n${errors}")
endif()
execute_process(
  COMMAND bash -c "source \"$0\" && COMP_WORDS=(MarrowbyTools --) && COMP_CWORD=1 && _MarrowbyTools && printf '%s\\n' \"\${COMPREPLY[@]}\""
          ${COMPLETION}
  RESULT_VARIABLE status OUTPUT_VARIABLE completed ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the completion function failed:\n${errors}")
endif()
string(REPLACE "\n" ";" completed "${completed}")

# Rendered pages may hyphenate with U+2010: compare on the source's words, as man prints them.
foreach(option IN LISTS options)
  string(FIND "${page}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not mention ${option}")
  endif()
  if(NOT option IN_LIST completed)
    message(FATAL_ERROR "the completion does not offer ${option} (offers: ${completed})")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
