# Cross-building for Windows with MinGW-w64 (Debian: g++-mingw-w64-*). The
# processor and the target's folders follow from the compiler that the
# platform's description names (CMAKE_CXX_COMPILER, <triplet>-g++), so one
# file serves every processor MinGW-w64 builds for.
set(CMAKE_SYSTEM_NAME Windows)
get_filename_component(compiler_name "${CMAKE_CXX_COMPILER}" NAME)
string(REGEX REPLACE "-g\\+\\+[^/]*$" "" triplet "${compiler_name}")
string(REGEX REPLACE "-.*$" "" CMAKE_SYSTEM_PROCESSOR "${triplet}")
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
