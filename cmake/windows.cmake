# tarnwick.exe, cross-built as a project of its own (cmake/windows/) with the
# MinGW-w64 toolchain, where that is installed; then its package,
# build/tarnwick-<version>-win64.zip.
find_program(TARNWICK_MINGW_CXX x86_64-w64-mingw32-g++)
if(NOT TARNWICK_MINGW_CXX)
  message(STATUS "tarnwick.exe is not built: x86_64-w64-mingw32-g++ is not installed (Debian: g++-mingw-w64-x86-64-posix)")
  set(TARNWICK_WINDOWS_BUILT OFF)
  return()
endif()
set(TARNWICK_WINDOWS_BUILT ON)

include(ExternalProject)
set(TARNWICK_EXE ${CMAKE_BINARY_DIR}/windows/tarnwick.exe)
ExternalProject_Add(tarnwick_exe
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/windows
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TARNWICK_EXE}
  # Its own build knows which of the shared sources changed.
  BUILD_ALWAYS ON)

set(win_zip ${CMAKE_BINARY_DIR}/tarnwick-${PROJECT_VERSION}-win64.zip)
add_custom_command(
  OUTPUT ${win_zip}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${CMAKE_BINARY_DIR} -DEXE=${TARNWICK_EXE}
          -DZIP=${win_zip} -P ${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake
  DEPENDS tarnwick_exe ${TARNWICK_EXE} ${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake
          ${CMAKE_BINARY_DIR}/doc/tarnwick-windows.txt ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/dos_text.cmake
  COMMENT "Packing tarnwick-${PROJECT_VERSION}-win64.zip"
  VERBATIM)
add_custom_target(windows_package ALL DEPENDS ${win_zip})
