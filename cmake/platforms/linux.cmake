# Linux: the host's compiler and C library; the program links the shared
# code's libraries, which the unit tests link too. Run by tests/e2e_test.cpp.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(wide tool/wide/x86_64)
else()
  set(wide tool/wide/portable)
endif()
tarnwick_platform(linux
  PROGRAM tarnwick
  START start/linux_start.cpp
  CALLS platform/linux.cpp
  WIDE ${wide}
  CORE tarnwick_tool
  # Only '-' begins an option; a word that begins with '/' is a path, and a
  # list can come through /dev/stdin; the shell hands over words one by one.
  TAGS slash-path dev-stdin exec-words version-word)
tarnwick_runner(linux PLATFORM linux SOURCE e2e_test.cpp)
# On x86-64, the same cases on a processor without AVX2 (qemu-x86_64's
# Nehalem, from Debian's qemu-user), where the program takes the SSE2 block
# code that the machine's own processor would not pick. Not in a sanitizer
# build: the sanitizers' shadow memory under the emulator takes all the
# machine has.
if(wide STREQUAL "tool/wide/x86_64" AND NOT TARNWICK_SANITIZE)
  tarnwick_runner(linux_sse2 PLATFORM linux SOURCE e2e_test.cpp EMULATOR qemu-x86_64 -cpu Nehalem SKIP "is not installed")
endif()
