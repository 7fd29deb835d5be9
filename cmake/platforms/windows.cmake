# 64-bit Windows: tarnwick.exe, cross-built from the shared sources with
# MinGW-w64 (cmake/mingw-w64.cmake) and no C runtime: the start-up is the
# entry point, and the program imports from KERNEL32.dll alone. It is
# freestanding, so that the loops that copy bytes do not become calls of
# the memcpy that platform/no_libc.cpp defines with such loops. Packed as a
# zip; run under Wine. Linked with no time stamp, so that two builds give
# the same bytes, and with the linker's warnings fatal (a missing entry
# symbol is only a warning, and gives a program that does not start).
tarnwick_platform(windows
  PROGRAM tarnwick.exe
  START start/windows_start.cpp
  CALLS platform/windows.cpp platform/no_libc.cpp
  BLOCKS tool/wide/x86_64_blocks.h
  FREESTANDING
  COMPILER x86_64-w64-mingw32-g++
  TOOLCHAIN cmake/mingw-w64.cmake
  ENTRY tarnwick_start
  RESOURCE cmake/windows/tarnwick.rc.in
  COMPILE_FLAGS -Os -ffreestanding -fno-tree-loop-distribute-patterns -mno-stack-arg-probe -ffunction-sections -fdata-sections
  LINK_FLAGS -nostdlib -nostartfiles -Wl,-e,tarnwick_start -Wl,--gc-sections -s -Wl,--no-insert-timestamp -Wl,--fatal-warnings
  LIBRARIES kernel32
  PROGRAM_TEST tests/windows_imports_test.sh
  PACKAGE tarnwick-${PROJECT_VERSION}-win64.zip
  PACKAGE_TEST tests/windows_package_test.sh PACKAGE_RUNNER wine
  PACKAGE_FILES tarnwick.exe=copy:program TARNWICK.TXT=text:@doc/tarnwick-windows.txt LICENSE.TXT=text:LICENSE
  # '/' is a switch character too; the command line is split by the C
  # runtime's rules; NUL is an empty list; drive letters, NT paths; its
  # standard error ends lines in CR LF.
  TAGS slash-switch tail-quotes nul-device crt-split drive-letters nt-paths crlf-stderr version-word
  PACKAGES g++-mingw-w64-x86-64-posix zip)
# Wine, with its console under script (bsdutils).
tarnwick_runner(wine PLATFORM windows SOURCE windows_test.cpp SKIP "wine is not installed" LOCK wine
  PACKAGES wine wine64 bsdutils
  DEFINITIONS WINE_PREFIX="${CMAKE_BINARY_DIR}/wineprefix" CONSOLE_TYPER="${TARNWICK_SOURCE}/tests/console_typer.cpp"
  PIPE_RUNNER="${TARNWICK_SOURCE}/tests/pipe_runner.cpp" LIST_PIPE_SERVER="${TARNWICK_SOURCE}/tests/list_pipe_server.cpp")
