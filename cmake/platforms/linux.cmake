# Linux: the host's compiler and C library; the program links the shared
# code's libraries, which the unit tests link too. Run by tests/e2e_test.cpp.
# On x86-64 its block code picks AVX2 or SSE2 at run time; a build may pin
# one of them, or the portable code (TARNWICK_BLOCKS), and the tests run
# each pin that this processor can.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(blocks tool/wide/x86_64_blocks.h)
  set(pins portable sse2 avx2)
else()
  set(blocks tool/wide/portable_blocks.h)
  set(pins portable)
endif()
tarnwick_platform(linux
  PROGRAM tarnwick
  START start/linux_start.cpp
  CALLS platform/linux.cpp
  BLOCKS ${blocks}
  BLOCK_PINS ${pins}
  CORE tarnwick_tool
  # Only '-' begins an option; a word that begins with '/' is a path, and a
  # list can come through /dev/stdin; the shell hands over words one by one.
  TAGS slash-path dev-stdin exec-words version-word lf-texts
  PACKAGES g++ make binutils pkgconf libgtest-dev man-db groff-base mandoc dpkg-dev lintian strace bsdutils time zip)
tarnwick_runner(linux PLATFORM linux SOURCE e2e_test.cpp)
# On x86-64, the same cases on a processor without AVX2 (qemu-x86_64's
# Nehalem, from Debian's qemu-user), where the program takes the SSE2 block
# code that the machine's own processor would not pick. Not in a sanitizer
# build: the sanitizers' shadow memory under the emulator takes all the
# machine has.
if(blocks STREQUAL "tool/wide/x86_64_blocks.h" AND NOT TARNWICK_SANITIZE)
  tarnwick_runner(linux_nehalem PLATFORM linux SOURCE e2e_test.cpp EMULATOR qemu-x86_64 -cpu Nehalem SKIP "is not installed"
    PACKAGES qemu-user)
endif()
