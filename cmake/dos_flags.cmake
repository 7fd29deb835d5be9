# How g++ builds 16-bit real-mode code for the .COM program: for the probe
# in cmake/dos.cmake and the build in cmake/dos/. Sibling calls stay calls:
# in 16-bit code the jump that would replace one is no shorter, and the code
# around it grows.
set(TARNWICK_DOS_COMPILE_FLAGS
  -m16 -march=i386 -Os -flto -ffreestanding
  -fno-pie -fno-stack-protector -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fomit-frame-pointer
  -mregparm=3 -mpreferred-stack-boundary=2 -fno-jump-tables -malign-data=abi -fno-optimize-sibling-calls
  -ffunction-sections -fdata-sections)
set(TARNWICK_DOS_LINK_FLAGS
  -nostdlib -no-pie -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments)
