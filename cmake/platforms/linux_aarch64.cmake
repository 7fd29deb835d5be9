# Linux on 64-bit ARM (aarch64): Debian's cross compiler and C library
# (g++-aarch64-linux-gnu), and the portable block code, as the processor has
# no SSE2; the same start-up and system calls as on the x86-64 host. Its
# runner is the host's own, with the program run by qemu-aarch64 (Debian:
# qemu-user) and the cross C library.
tarnwick_platform(linux_aarch64
  PROGRAM tarnwick
  FILE linux_aarch64/tarnwick
  START start/linux_start.cpp
  CALLS platform/linux.cpp
  BLOCKS tool/wide/portable_blocks.h
  COMPILER aarch64-linux-gnu-g++
  COMPILE_FLAGS -O2
  EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
  DEB arm64
  # As on the host: only '-' begins an option, /dev/stdin names a list, the
  # shell hands over words one by one, --version prints the version.
  TAGS slash-path dev-stdin exec-words version-word lf-texts
  PACKAGES g++-aarch64-linux-gnu qemu-user libgtest-dev dpkg-dev lintian)
tarnwick_runner(linux_aarch64 PLATFORM linux_aarch64 SOURCE e2e_test.cpp SKIP "is not installed")
