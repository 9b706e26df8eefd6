# Shared build helpers: warnings, one library per folder, one test program per test folder and one
# benchmark program per benchmark folder.

function(vexlo_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive-)
    if(VEXLO_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(VEXLO_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# vexlo_library(<name> [LINK <targets...>] [EXCLUDE <files...>])
# Collects the folder's sources (platform-specific ones by their suffix: _win or _posix), but for the
# EXCLUDE'd file names, into the STATIC library vexlo_<name> with the alias vexlo::<name>.
function(vexlo_library name)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(f ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  add_library(vexlo_${name} STATIC ${sources})
  target_include_directories(vexlo_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vexlo_${name} PUBLIC ${ARG_LINK})
  vexlo_warnings(vexlo_${name})
  add_library(vexlo::${name} ALIAS vexlo_${name})
endfunction()

# Where tests and benchmarks find the built program's folder (VEXLO_BIN_DIR, with its documents and
# data files) and the programs themselves, named as the build names them (.exe on Windows).
set(VEXLO_PROGRAM_DEFINITIONS VEXLO_BIN_DIR="$<TARGET_FILE_DIR:Kalvung-aktuell>"
                              VEXLO_PROGRAM="$<TARGET_FILE:Kalvung-aktuell>"
                              VEXLO_OUTLINE_PROGRAM="$<TARGET_FILE:vexlo_pdfoutline>"
                              VEXLO_TEXT_PROGRAM="$<TARGET_FILE:vexlo_pdftext>")

# vexlo_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest program, run by CTest on the offscreen platform.
function(vexlo_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VEXLO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                             ${VEXLO_PROGRAM_DEFINITIONS})
  vexlo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
                                          TIMEOUT 600)
endfunction()

# vexlo_add_doctest(<name> SOURCES <files...> LIBS <targets...>)
# One doctest program for the standard-library layers (no Qt), run by CTest; in the Windows cross
# build (VEXLO_LAYERS_ONLY with the MinGW toolchain file) CTest runs it under Wine, in a Wine
# folder of the build's own, without a display.
function(vexlo_add_doctest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vexlo_testsupport ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  vexlo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VEXLO_WINE_ENVIRONMENT}"
                                            FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  else()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 600)
  endif()
endfunction()

# vexlo_add_bench(<name> SOURCES <files...> LIBS <targets...> [DEPENDS <targets...>])
# One benchmark program, run by hand from build/bench/. It finds the built program's folder as
# VEXLO_BIN_DIR, and the programs as the tests do; the demo documents it reads by default are built first,
# and so are the DEPENDS targets it starts.
function(vexlo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE ${VEXLO_PROGRAM_DEFINITIONS})
  add_dependencies(${name} vexlo_gesetze ${ARG_DEPENDS})
  vexlo_warnings(${name})
endfunction()
