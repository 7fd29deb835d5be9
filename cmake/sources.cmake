# Each library's sources, listed once, and the flags of the code they share:
# the Linux build, the DOS build (cmake/dos.cmake) and the Windows build
# (cmake/windows/) all take them from here. The option table's conversions
# and the error texts need the C library, so the DOS and Windows programs,
# which have none, take the scanner alone.
set(TARNWICK_SCANNER_SOURCES options/scan_option.cpp)
set(TARNWICK_OPTIONS_SOURCES ${TARNWICK_SCANNER_SOURCES} options/option_error.cpp options/option_table.cpp)
set(TARNWICK_TEXT_SOURCES io/text_out.cpp)
set(TARNWICK_TOOL_SOURCES tool/tarnwick.cpp tool/file_list.cpp tool/response.cpp)
# What the programs other than Linux's are built from, besides their own
# platform layer and start-up.
set(TARNWICK_PROGRAM_SOURCES ${TARNWICK_TOOL_SOURCES} ${TARNWICK_SCANNER_SOURCES} ${TARNWICK_TEXT_SOURCES})

# The code shared between the platforms stays free of exceptions and RTTI.
set(TARNWICK_CORE_FLAGS -Wall -Wextra -fno-exceptions -fno-rtti)

# The wide paths of the file list reader and the response writer come from
# the processor's own wide_blocks.h where there is one (x86-64: SSE2), from
# the portable one, which leaves them out, elsewhere (the 16-bit DOS code).
set(TARNWICK_WIDE_X86_64 tool/wide/x86_64)
set(TARNWICK_WIDE_PORTABLE tool/wide/portable)
