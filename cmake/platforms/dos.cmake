# DOS: TARNWICK.COM, a flat .COM image for 16-bit real mode, built from the
# shared sources with the machine's own g++ and no C library, linked by
# start/com.ld. Link-time optimisation, -Oz (g++ 12 and later: 28 bytes
# less than -Os), and strings packed without the alignment that vector code
# would want, keep the program small; sibling
# calls stay calls, as in 16-bit code the jump that would replace one is no
# shorter, and the code around it grows; and loop headers are not copied
# (-fno-tree-ch), which only duplicated the reader's loop tests (16 bytes).
# Six of g++'s passes, measured one at a time on this program with g++ 12.2,
# made it only larger, by 120 bytes in all: -fipa-pta is on, and
# tree-coalesce-vars, tree-forwprop, shrink-wrap, forward-propagate and
# tree-tail-merge are off. The program must stay within 4,516 bytes
# (SIZE_LIMIT: a test holds it there). Packed FreeDOS-style; run under DOSBox and on a FreeDOS
# kernel under QEMU. The linker's warnings are fatal: a link that goes wrong
# must not pass.
set(dos_flags
  -m16 -march=i386 -Oz -flto -ffreestanding
  -fno-pie -fno-stack-protector -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fomit-frame-pointer
  -mregparm=3 -mpreferred-stack-boundary=2 -fno-jump-tables -malign-data=abi -fno-optimize-sibling-calls
  -ffunction-sections -fdata-sections -fno-tree-ch
  -fipa-pta -fno-tree-coalesce-vars -fno-tree-forwprop -fno-shrink-wrap -fno-forward-propagate -fno-tree-tail-merge)
tarnwick_platform(dos
  PROGRAM TARNWICK.COM
  START start/dos_start.cpp
  CALLS platform/dos.cpp platform/no_libc.cpp
  BLOCKS tool/wide/portable_blocks.h
  FREESTANDING
  ENTRY _start
  COMPILE_FLAGS ${dos_flags}
  LINK_FLAGS ${dos_flags} -nostdlib -no-pie -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments -Wl,--fatal-warnings
  LINKER_SCRIPT start/com.ld
  FLAT_IMAGE
  SIZE_LIMIT 4516
  PACKAGE TARNWICK.ZIP
  PACKAGE_TEST tests/package_test.sh PACKAGE_RUNNER dosbox
  PACKAGE_FILES APPINFO/TARNWICK.LSM=configured:cmake/TARNWICK.LSM.in BIN/TARNWICK.COM=copy:program
                DOC/TARNWICK/TARNWICK.TXT=text:@doc/tarnwick.txt DOC/TARNWICK/LICENSE.TXT=text:LICENSE
  # '/' is a switch character too; the command tail is one string, split
  # with quotes; NUL and the other devices are empty lists.
  TAGS slash-switch tail-quotes nul-device dos-devices
  PACKAGES binutils zip)
# DOSBox, with a full floppy image made by mkfs.fat.
tarnwick_runner(dosbox PLATFORM dos SOURCE dos_test.cpp TAGS dosbox-devices SKIP "dosbox is not installed"
  PACKAGES dosbox dosfstools)
# The FreeDOS runner boots a FreeDOS floppy given here (none: it is skipped).
set(TARNWICK_FREEDOS_IMAGE "" CACHE FILEPATH "A FreeDOS boot floppy for the FreeDOS tests (none: they are skipped)")
tarnwick_runner(freedos PLATFORM dos SOURCE freedos_test.cpp TAGS freedos-devices
  SKIP "no FreeDOS boot floppy|is not installed" DEFINITIONS TARNWICK_FREEDOS_IMAGE="${TARNWICK_FREEDOS_IMAGE}"
  PACKAGES qemu-system-x86 mtools)
