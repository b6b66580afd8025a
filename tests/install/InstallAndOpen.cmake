# cmake -D BUILD_DIR=<build> -D WORK_DIR=<scratch folder> -P InstallAndOpen.cmake
# Installs the build below WORK_DIR/prefix, checks that every installed piece is in its place,
# and has the installed program open a project file (offscreen, with its own settings home):
# it must find its plug-in and data below the prefix, not in the build folder.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(file
    bin/MarrowbyTools
    lib/marrowbytools/PlgMBTRen.so
    share/marrowbytools/Plugins/REN/Templates
    share/applications/marrowbytools.desktop
    share/mime/packages/marrowbytools.xml
    share/icons/hicolor/48x48/apps/marrowbytools.png
    share/icons/hicolor/scalable/apps/marrowbytools.svg
    share/man/man1/MarrowbyTools.1
    share/bash-completion/completions/MarrowbyTools)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/marrowbytools/README.md OR EXISTS ${prefix}/bin/PlgMBTRen.so)
  message(FATAL_ERROR "installed in the wrong place: a README in the data tree or the plug-in beside the program")
endif()

set(project ${WORK_DIR}/vacances.mrn)
file(WRITE ${project}
  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
  "<MarrowbyTools FileType=\"MarrowbyTools-Rename\">\r\n"
  "  <Items>\r\n"
  "    <Values File=\"\" Menu=\"-1\">\r\n"
  "      <Items>\r\n"
  "        <Values File=\"Vacances\" Menu=\"-1\"/>\r\n"
  "      </Items>\r\n"
  "    </Values>\r\n"
  "  </Items>\r\n"
  "</MarrowbyTools>\r\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen HOME=${WORK_DIR}/home
          XDG_CONFIG_HOME=${WORK_DIR}/home/.config
          ${prefix}/bin/MarrowbyTools --check-open ${project}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 240)
message(STATUS "${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program did not open the project (exit ${status})")
endif()
foreach(expected "Plug-ins: ${prefix}/lib/marrowbytools" "Data: ${prefix}/share/marrowbytools"
                 "Project: ${project}")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the program's report: ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
