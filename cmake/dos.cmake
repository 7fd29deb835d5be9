# TARNWICK.COM, built as a project of its own (cmake/dos/) with the machine's
# g++ and 16-bit flags, where that g++ can build them; then its
# FreeDOS-style package, build/TARNWICK.ZIP.
include(${PROJECT_SOURCE_DIR}/cmake/dos_flags.cmake)

# The machine's g++ must take -m16 and link 32-bit objects.
set(probe ${CMAKE_BINARY_DIR}/dos_probe.cpp)
file(WRITE ${probe} "extern \"C\" void _start() { for (;;) {} }\n")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${TARNWICK_DOS_COMPILE_FLAGS} ${TARNWICK_DOS_LINK_FLAGS} ${probe}
          -o ${CMAKE_BINARY_DIR}/dos_probe.elf
  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_result EQUAL 0 OR NOT CMAKE_OBJCOPY)
  message(STATUS "TARNWICK.COM is not built: ${CMAKE_CXX_COMPILER} cannot build 16-bit code here")
  set(TARNWICK_DOS_BUILT OFF)
  return()
endif()
set(TARNWICK_DOS_BUILT ON)

include(ExternalProject)
# The program lands at build/TARNWICK.COM.
set(com ${CMAKE_BINARY_DIR}/TARNWICK.COM)
ExternalProject_Add(tarnwick_com_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/dos
  BINARY_DIR ${CMAKE_BINARY_DIR}/dos
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/dos/TARNWICK.COM ${com}
  BUILD_BYPRODUCTS ${com}
  # Its own build knows which of the shared sources changed.
  BUILD_ALWAYS ON)

# The FreeDOS-style package of the program: build/TARNWICK.ZIP.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/TARNWICK.ZIP
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${CMAKE_BINARY_DIR} -DCOM=${com}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DTARNWICK_RELEASE_DATE=${TARNWICK_RELEASE_DATE}
          -P ${PROJECT_SOURCE_DIR}/cmake/freedos_package.cmake
  DEPENDS tarnwick_com_build ${com} ${PROJECT_SOURCE_DIR}/cmake/freedos_package.cmake
          ${PROJECT_SOURCE_DIR}/cmake/dos_text.cmake ${PROJECT_SOURCE_DIR}/cmake/TARNWICK.LSM.in
          ${CMAKE_BINARY_DIR}/doc/tarnwick.txt ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing TARNWICK.ZIP"
  VERBATIM)
# One target owns the package rule, so that parallel builds run it once.
add_custom_target(tarnwick_com ALL DEPENDS ${CMAKE_BINARY_DIR}/TARNWICK.ZIP)
add_custom_target(freedos_package DEPENDS tarnwick_com)
