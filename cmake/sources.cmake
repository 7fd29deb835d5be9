# Each library's sources, listed once, and the flags of the code they share:
# every platform's build (cmake/platform.cmake) takes them from here. The
# option table's conversions and the error texts need the C library, so the
# freestanding programs, which have none, take the scanner alone.
set(TARNWICK_SCANNER_SOURCES options/scan_option.cpp)
set(TARNWICK_OPTIONS_SOURCES ${TARNWICK_SCANNER_SOURCES} options/option_error.cpp options/option_table.cpp)
set(TARNWICK_TEXT_SOURCES io/text_out.cpp)
set(TARNWICK_TOOL_SOURCES tool/tarnwick.cpp tool/file_list.cpp tool/response.cpp tool/long_options.cpp)
# What the freestanding programs are built from, besides their own platform
# layer and start-up.
set(TARNWICK_PROGRAM_SOURCES ${TARNWICK_TOOL_SOURCES} ${TARNWICK_SCANNER_SOURCES} ${TARNWICK_TEXT_SOURCES})

# The code shared between the platforms stays free of exceptions and RTTI.
set(TARNWICK_CORE_FLAGS -Wall -Wextra -fno-exceptions -fno-rtti)
# The driver prints the version (TARNWICK_VERSION: the top-level project's,
# handed to the cross project).
set(TARNWICK_TOOL_DEFINITIONS TARNWICK_VERSION="${TARNWICK_VERSION}")
# The reader's and the writer's unit tests, which run once more for each
# block code a build may pin.
set(TARNWICK_BLOCK_TEST_SOURCES file_list_test.cpp wide_paths_test.cpp blocks_test.cpp fake_platform.cpp)
# The unit tests of the shared code (tests/), over the in-memory platform:
# the host runs them, and so does every hosted platform built with a
# compiler of its own, through its emulator.
set(TARNWICK_UNIT_TEST_SOURCES
  scan_option_test.cpp option_table_test.cpp option_state_test.cpp option_errors_test.cpp file_list_test.cpp
  wide_paths_test.cpp text_out_test.cpp driver_test.cpp blocks_test.cpp fake_platform.cpp)
