# DOS again, TARNWICK.COM built by g++ 11 (Ubuntu 22.04's compiler; Debian
# 12 has it as g++-11), which has no -Oz: it must build, fit the same size
# limit and pass the DOSBox cases, as users build it with either compiler.
include(${CMAKE_CURRENT_LIST_DIR}/dos.cmake)
tarnwick_dos_platform(dos_gcc11
  COMPILER g++-11
  FILE dos_gcc11/TARNWICK.COM
  PACKAGES g++-11 binutils)
tarnwick_runner(dosbox_gcc11 PLATFORM dos_gcc11 SOURCE dos_test.cpp TAGS dosbox-devices SKIP "dosbox is not installed"
  PACKAGES dosbox dosfstools)
