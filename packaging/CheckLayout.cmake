# Checks an installed tree for what the package must hold: cmake -DROOT=<folder holding usr/> -P
# CheckLayout.cmake. With -DINSTALL_FROM=<build folder> that build is installed into ROOT first.
# Used by the test package_layout and by scripts/package.sh on the unpacked package.
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()
if(INSTALL_FROM)
  file(REMOVE_RECURSE "${ROOT}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${INSTALL_FROM}" --prefix "${ROOT}/usr"
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install into ${ROOT} failed")
  endif()
endif()

set(lib usr/lib/kalvung-aktuell)
set(required ${lib}/Kalvung-aktuell ${lib}/vexlo_pdfoutline ${lib}/vexlo_pdftext
             ${lib}/vexlo_colors_scheme_2024.skinres ${lib}/translations/qtbase_de.qm
             usr/share/icons/hicolor/scalable/apps/kalvung-aktuell.svg
             usr/share/man/man1/kalvung-aktuell.1.gz
             usr/share/doc/kalvung-aktuell/copyright usr/share/doc/kalvung-aktuell/changelog.gz)
foreach(size 16 32 48 64 128 256)
  list(APPEND required usr/share/icons/hicolor/${size}x${size}/apps/kalvung-aktuell.png)
endforeach()
foreach(doc bw1 by1 bln1 bbg1 brem1 hh1 hs1 mv1 ns1 nw1 rp1 saa1 sa1 lsa1 sh1 th1)
  list(APPEND required ${lib}/Gesetze/${doc}.pdf)
endforeach()
set(problems)
foreach(f ${required})
  if(NOT EXISTS "${ROOT}/${f}")
    list(APPEND problems "missing: /${f}")
  endif()
endforeach()
foreach(kind applications/*.desktop metainfo/*.metainfo.xml)
  file(GLOB found "${ROOT}/usr/share/${kind}")
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    list(APPEND problems "not one file: /usr/share/${kind}")
  endif()
endforeach()

# The command on the path: a relative link to the program, which answers through it.
set(command "${ROOT}/usr/bin/kalvung-aktuell")
if(NOT IS_SYMLINK "${command}")
  list(APPEND problems "no link: /usr/bin/kalvung-aktuell")
else()
  file(READ_SYMLINK "${command}" target)
  file(REAL_PATH "${command}" resolved)
  file(REAL_PATH "${ROOT}/${lib}/Kalvung-aktuell" program)
  if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL program)
    list(APPEND problems "/usr/bin/kalvung-aktuell leads to ${target}, not to the program by a relative path")
  endif()
  execute_process(COMMAND "${command}" --version OUTPUT_VARIABLE answer RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT answer MATCHES "^Kalvung-aktuell, Version ")
    list(APPEND problems "kalvung-aktuell --version answered ${rc}: ${answer}")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The installed tree in ${ROOT} lacks:\n  ${text}")
endif()
message(STATUS "Layout of ${ROOT}: complete")
