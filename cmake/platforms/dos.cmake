# DOS: TARNWICK.COM, a flat .COM image for 16-bit real mode, built from the
# shared sources with the machine's own g++ and no C library, linked by
# start/com.ld. Link-time optimisation and -Os, or -Oz where the compiler
# has it (g++ 12 and later), and strings packed without the alignment that
# vector code would want, keep the program small; sibling calls stay calls,
# as in 16-bit code the jump that would replace one is no shorter, and the
# code around it grows; and loop headers are not copied (-fno-tree-ch),
# which only duplicates loop tests. No pass is tuned to one compiler: the
# program must stay within 4,608 bytes (SIZE_LIMIT: a test holds it there)
# from g++ 11 and g++ 12 alike (dos_gcc11.cmake builds it with g++ 11).
# Packed FreeDOS-style; run under DOSBox and on a FreeDOS kernel under
# QEMU. The linker's warnings are fatal: a link that goes wrong must not
# pass.
include_guard(GLOBAL)
set(dos_flags
  -m16 -march=i386 -Os -flto -ffreestanding
  -fno-pie -fno-stack-protector -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fomit-frame-pointer
  -mregparm=3 -mpreferred-stack-boundary=2 -fno-jump-tables -malign-data=abi -fno-optimize-sibling-calls
  -ffunction-sections -fdata-sections -fno-tree-ch)
# The DOS program as the platform `name`, with what else it is given (its
# compiler, its place in the build, its package).
macro(tarnwick_dos_platform name)
  tarnwick_platform(${name}
    PROGRAM TARNWICK.COM
    START start/dos_entry.S start/dos_start.cpp
    CALLS platform/dos.cpp platform/no_libc.cpp
    BLOCKS tool/wide/portable_blocks.h
    FREESTANDING
    ENTRY _start
    COMPILE_FLAGS ${dos_flags}
    LINK_FLAGS ${dos_flags} -nostdlib -no-pie -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments -Wl,--fatal-warnings
    OPTIONAL_FLAGS -Oz
    LINKER_SCRIPT start/com.ld
    FLAT_IMAGE
    SIZE_LIMIT 4608
    # '/' is a switch character too; the command tail is one string, split
    # with quotes; NUL and the other devices are empty lists; no long
    # option words.
    TAGS slash-switch tail-quotes nul-device dos-devices no-long-options
    ${ARGN})
endmacro()
tarnwick_dos_platform(dos
  PACKAGE TARNWICK.ZIP
  PACKAGE_TEST tests/package_test.sh PACKAGE_RUNNER dosbox
  PACKAGE_FILES APPINFO/TARNWICK.LSM=configured:cmake/TARNWICK.LSM.in BIN/TARNWICK.COM=copy:program
                DOC/TARNWICK/TARNWICK.TXT=text:@doc/tarnwick.txt DOC/TARNWICK/LICENSE.TXT=text:LICENSE
  PACKAGES binutils zip)
# DOSBox, with a full floppy image made by mkfs.fat.
tarnwick_runner(dosbox PLATFORM dos SOURCE dos_test.cpp TAGS dosbox-devices SKIP "dosbox is not installed"
  PACKAGES dosbox dosfstools)
# The FreeDOS runner boots a FreeDOS floppy given here (none: it is skipped).
set(TARNWICK_FREEDOS_IMAGE "" CACHE FILEPATH "A FreeDOS boot floppy for the FreeDOS tests (none: they are skipped)")
tarnwick_runner(freedos PLATFORM dos SOURCE freedos_test.cpp TAGS freedos-devices
  SKIP "no FreeDOS boot floppy|is not installed" DEFINITIONS TARNWICK_FREEDOS_IMAGE="${TARNWICK_FREEDOS_IMAGE}"
  PACKAGES qemu-system-x86 mtools)
