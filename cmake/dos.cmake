# TARNWICK.COM: the shared code and the DOS platform layer, built with the
# machine's own g++ for 16-bit real mode into a flat .COM image.
# Link-time optimisation, and strings packed without the alignment that
# vector code would want, keep the program under 4 KB.
set(TARNWICK_DOS_FLAGS
  -m16 -march=i386 -Os -flto -ffreestanding -nostdlib
  -std=c++17 -fno-pie -no-pie -fno-stack-protector -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fomit-frame-pointer
  -mregparm=3 -mpreferred-stack-boundary=2 -fno-jump-tables -malign-data=abi
  -ffunction-sections -fdata-sections ${TARNWICK_CORE_FLAGS}
  -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments)
set(TARNWICK_DOS_SOURCES platform/dos.cpp ${TARNWICK_PROGRAM_SOURCES})
file(GLOB TARNWICK_HEADERS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/*/*.h)

# The machine's g++ must take -m16 and link 32-bit objects.
set(probe ${CMAKE_BINARY_DIR}/dos_probe.cpp)
file(WRITE ${probe} "extern \"C\" void _start() { for (;;) {} }\n")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${TARNWICK_DOS_FLAGS} ${probe} -o ${CMAKE_BINARY_DIR}/dos_probe.elf
  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_result EQUAL 0 OR NOT CMAKE_OBJCOPY)
  message(STATUS "TARNWICK.COM is not built: ${CMAKE_CXX_COMPILER} cannot build 16-bit code here")
  set(TARNWICK_DOS_BUILT OFF)
  return()
endif()
set(TARNWICK_DOS_BUILT ON)

set(com ${CMAKE_BINARY_DIR}/TARNWICK.COM)
list(TRANSFORM TARNWICK_DOS_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE dos_sources)
add_custom_command(
  OUTPUT ${com}
  COMMAND ${CMAKE_CXX_COMPILER} ${TARNWICK_DOS_FLAGS} ${dos_sources}
          -Wl,-T,${PROJECT_SOURCE_DIR}/platform/com.ld -o tarnwick-dos.elf
  COMMAND ${CMAKE_OBJCOPY} -O binary tarnwick-dos.elf ${com}
  COMMAND ${CMAKE_COMMAND} -DFILE=${com} -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
  DEPENDS ${dos_sources} ${TARNWICK_HEADERS} ${PROJECT_SOURCE_DIR}/platform/com.ld
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Building TARNWICK.COM"
  VERBATIM)

# The FreeDOS-style package of the program: build/TARNWICK.ZIP.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/TARNWICK.ZIP
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${CMAKE_BINARY_DIR} -DCOM=${com}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DTARNWICK_RELEASE_DATE=${TARNWICK_RELEASE_DATE}
          -P ${PROJECT_SOURCE_DIR}/cmake/freedos_package.cmake
  DEPENDS ${com} ${PROJECT_SOURCE_DIR}/cmake/freedos_package.cmake ${PROJECT_SOURCE_DIR}/cmake/TARNWICK.LSM.in
          ${CMAKE_BINARY_DIR}/doc/tarnwick.txt ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing TARNWICK.ZIP"
  VERBATIM)
# One target owns both rules, so that parallel builds run each once.
add_custom_target(tarnwick_com ALL DEPENDS ${com} ${CMAKE_BINARY_DIR}/TARNWICK.ZIP)
add_custom_target(freedos_package DEPENDS tarnwick_com)
