# Platforms described once. Each file in cmake/platforms/ describes one
# platform with tarnwick_platform() and its test runners with
# tarnwick_runner(); the top-level build, the cross-build project
# (cmake/cross/) and the tests all read those descriptions through the
# functions here. A new platform is a new description file (and its
# start-up, its system calls and its runner), not edits here.

# tarnwick_platform(NAME
#   PROGRAM file          the program's file name
#   START files...        its start-up (with its entry in assembly, a .S
#                         file, where it has one of its own)
#   CALLS files...        its system calls (and what stands in for a C library)
#   BLOCKS header         its block code (tool/wide/..._blocks.h)
#   [PACKAGES names...]   the Debian packages that build it and run its
#                         checks here (scripts/test.sh installs them)
#   [BLOCK_PINS pins...]  block code a build may take in its place, each
#                         tool/wide/<pin>_blocks.h: the pin's name is the
#                         processor feature it needs (/proc/cpuinfo's flag;
#                         portable needs none)
#   [FREESTANDING]        built with no C library: from the shared sources
#                         directly, in a project of its own
#   [CORE target]         hosted: links the shared code's library target
#                         (none: built from the shared sources directly)
#   [COMPILER program]    a cross compiler to find (none: the host's); a
#                         platform with one, or freestanding, is built in a
#                         project of its own
#   [FILE path]           where in the build tree the program lands (none:
#                         at its top, under its PROGRAM name)
#   [EMULATOR command...] what runs the program on this machine, for its
#                         runners (qemu-aarch64 -L ..., say)
#   [DEB arch]            a Debian package of the program, for Debian's
#                         processor `arch` (cmake/package.cmake)
#   [SIZE_LIMIT bytes]    the most the program may take (a test holds it)
#   [PROGRAM_TEST script] a test of the program file, run with its path and
#                         the version
#   [PACKAGE_TEST script PACKAGE_RUNNER runner]
#                         a test of the package, run with its path and the
#                         runner's test program, which runs the packed one
#   [TOOLCHAIN file]      the cross project's toolchain file
#   [ENTRY symbol]        the entry point the probe links
#   [RESOURCE file]       a resource script (.rc.in, the version filled in)
#   COMPILE_FLAGS, LINK_FLAGS, LIBRARIES, LINKER_SCRIPT file
#   [OPTIONAL_FLAGS flags...] flags for compiling and linking, after the
#                         others, each where the compiler takes it (g++ 12's
#                         -Oz, which g++ 11 lacks): a flag that a compiler
#                         lacks is left out for it, never the platform
#   [FLAT_IMAGE]          the linked program stripped to a flat image
#   [PACKAGE file PACKAGE_FILES dest=kind:from...]
#                         a zip: kind copy, text (CR LF) or configured (CR
#                         LF, @VERSION@-style names filled in); from
#                         "program", a source path, or @ and a path in the
#                         build tree
#   TAGS behaviours...)   what every runner of the platform shows
macro(tarnwick_platform name)
  cmake_parse_arguments(platform "FREESTANDING;FLAT_IMAGE"
    "PROGRAM;BLOCKS;CORE;COMPILER;TOOLCHAIN;ENTRY;RESOURCE;LINKER_SCRIPT;PACKAGE;FILE;DEB;SIZE_LIMIT;PROGRAM_TEST;PACKAGE_TEST;PACKAGE_RUNNER"
    "START;CALLS;COMPILE_FLAGS;LINK_FLAGS;OPTIONAL_FLAGS;LIBRARIES;PACKAGE_FILES;TAGS;EMULATOR;BLOCK_PINS;PACKAGES" ${ARGN})
  foreach(key FREESTANDING FLAT_IMAGE PROGRAM START BLOCKS CORE COMPILER TOOLCHAIN ENTRY RESOURCE LINKER_SCRIPT PACKAGE FILE DEB
              SIZE_LIMIT PROGRAM_TEST PACKAGE_TEST PACKAGE_RUNNER
              CALLS COMPILE_FLAGS LINK_FLAGS OPTIONAL_FLAGS LIBRARIES PACKAGE_FILES TAGS EMULATOR BLOCK_PINS PACKAGES)
    set(TARNWICK_${name}_${key} "${platform_${key}}")
  endforeach()
  list(APPEND TARNWICK_PLATFORMS ${name})
endmacro()

# Reads every description in cmake/platforms/ (a macro, so that what they
# set stands where it is called).
macro(tarnwick_read_descriptions)
  file(GLOB platform_files ${TARNWICK_SOURCE}/cmake/platforms/*.cmake)
  foreach(platform_file ${platform_files})
    include(${platform_file})
  endforeach()
endmacro()

# tarnwick_runner(NAME PLATFORM platform SOURCE test.cpp [TAGS behaviours...]
#   [SKIP regex] [LOCK resource] [DEFINITIONS defs...] [EMULATOR command...]
#   [PACKAGES names...])
# A test program that runs the platform's program against the case table:
# every row tagged "all" or with one of the platform's or the runner's tags;
# through the runner's own EMULATOR where it has one (the host's program on
# an emulated processor of another kind, say), else the platform's; the
# Debian packages it needs, as for a platform.
macro(tarnwick_runner name)
  cmake_parse_arguments(runner "" "PLATFORM;SOURCE;SKIP;LOCK" "TAGS;DEFINITIONS;EMULATOR;PACKAGES" ${ARGN})
  foreach(key PLATFORM SOURCE SKIP LOCK TAGS DEFINITIONS EMULATOR PACKAGES)
    set(TARNWICK_RUNNER_${name}_${key} "${runner_${key}}")
  endforeach()
  list(APPEND TARNWICK_RUNNERS ${name})
endmacro()

# The platform's OPTIONAL_FLAGS that `compiler` takes, in `out`.
function(tarnwick_optional_flags platform compiler out)
  set(taken "")
  foreach(flag ${TARNWICK_${platform}_OPTIONAL_FLAGS})
    execute_process(COMMAND ${compiler} ${flag} -Werror -fsyntax-only -x c++ /dev/null
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
      list(APPEND taken ${flag})
    endif()
  endforeach()
  set(${out} "${taken}" PARENT_SCOPE)
endfunction()

# The shared code in `target` built with the block code `header` (a path
# in the source tree), which tool/wide_blocks.h includes; `scope` PUBLIC
# for a library, whose users then see the same block code (its slack).
function(tarnwick_block_code target scope header)
  target_compile_definitions(${target} ${scope} TARNWICK_BLOCK_CODE="${TARNWICK_SOURCE}/${header}")
endfunction()

# The program of a platform as the target `target`, in the project at hand:
# the top-level one for a hosted platform, the cross project for the others.
function(tarnwick_program platform target)
  set(p TARNWICK_${platform})
  set(sources ${${p}_START} ${${p}_CALLS})
  if(NOT ${p}_CORE)
    list(APPEND sources ${TARNWICK_PROGRAM_SOURCES})
  endif()
  list(TRANSFORM sources PREPEND ${TARNWICK_SOURCE}/)
  if(${p}_RESOURCE)
    enable_language(RC)
    string(REPLACE "." ";" parts "${TARNWICK_VERSION}")
    list(GET parts 0 TARNWICK_VERSION_MAJOR)
    list(GET parts 1 TARNWICK_VERSION_MINOR)
    list(GET parts 2 TARNWICK_VERSION_PATCH)
    get_filename_component(name ${${p}_RESOURCE} NAME_WLE)
    configure_file(${TARNWICK_SOURCE}/${${p}_RESOURCE} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
    list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/${name})
  endif()
  add_executable(${target} ${sources})
  if(NOT ${p}_CORE)
    target_compile_definitions(${target} PRIVATE ${TARNWICK_TOOL_DEFINITIONS})
  endif()
  tarnwick_optional_flags(${platform} ${CMAKE_CXX_COMPILER} optional)
  target_compile_options(${target} PRIVATE ${TARNWICK_CORE_FLAGS} ${${p}_COMPILE_FLAGS} ${optional})
  tarnwick_block_code(${target} PRIVATE ${${p}_BLOCKS})
  target_link_options(${target} PRIVATE ${${p}_LINK_FLAGS} ${optional})
  target_link_libraries(${target} PRIVATE ${${p}_CORE} ${${p}_LIBRARIES})
  if(${p}_LINKER_SCRIPT)
    target_link_options(${target} PRIVATE -Wl,-T,${TARNWICK_SOURCE}/${${p}_LINKER_SCRIPT})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${TARNWICK_SOURCE}/${${p}_LINKER_SCRIPT})
  endif()
  if(${p}_FLAT_IMAGE)
    set_target_properties(${target} PROPERTIES SUFFIX .elf)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${CMAKE_CURRENT_BINARY_DIR}/${${p}_PROGRAM}
      COMMAND ${CMAKE_COMMAND} -DFILE=${CMAKE_CURRENT_BINARY_DIR}/${${p}_PROGRAM} -P ${TARNWICK_SOURCE}/cmake/print_size.cmake
      VERBATIM)
  else()
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${${p}_PROGRAM} SUFFIX "")
  endif()
endfunction()

# A platform's program built as a cross project of its own (cmake/cross/):
# a freestanding one, or one with a compiler of its own, where that compiler
# is there and builds with its flags; and its package. Sets
# TARNWICK_<platform>_BUILT and, where built, TARNWICK_<platform>_FILE (the
# program, at build/<FILE or program>). Targets: <platform>_program, and
# <platform>_package for the zip.
function(tarnwick_cross platform)
  set(p TARNWICK_${platform})
  set(${p}_BUILT OFF PARENT_SCOPE)
  set(compiler ${CMAKE_CXX_COMPILER})
  if(${p}_COMPILER)
    find_program(compiler_${platform} ${${p}_COMPILER})
    set(compiler ${compiler_${platform}})
  endif()
  # The compiler must build and link a program with the platform's flags.
  set(probe ${CMAKE_BINARY_DIR}/${platform}_probe.cpp)
  if(${p}_ENTRY)
    file(WRITE ${probe} "extern \"C\" void ${${p}_ENTRY}() { for (;;) {} }\n")
  else()
    file(WRITE ${probe} "int main() { return 0; }\n")
  endif()
  set(probe_result 1)
  set(libraries ${${p}_LIBRARIES})
  list(TRANSFORM libraries PREPEND -l)
  if(compiler)
    tarnwick_optional_flags(${platform} ${compiler} optional)
    execute_process(
      COMMAND ${compiler} ${${p}_COMPILE_FLAGS} ${${p}_LINK_FLAGS} ${optional} ${probe} -o ${CMAKE_BINARY_DIR}/${platform}_probe.out
              ${libraries}
      RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT probe_result EQUAL 0 OR (${p}_FLAT_IMAGE AND NOT CMAKE_OBJCOPY))
    message(STATUS "${${p}_PROGRAM} is not built: no compiler here builds it (${${p}_COMPILER} ${CMAKE_CXX_COMPILER})")
    return()
  endif()
  set(${p}_BUILT ON PARENT_SCOPE)
  set(file ${CMAKE_BINARY_DIR}/${${p}_PROGRAM})
  if(${p}_FILE)
    set(file ${CMAKE_BINARY_DIR}/${${p}_FILE})
  endif()
  set(${p}_FILE ${file} PARENT_SCOPE)
  # A toolchain file learns the target from the compiler handed to it.
  set(toolchain -DCMAKE_CXX_COMPILER=${compiler})
  if(${p}_TOOLCHAIN)
    list(APPEND toolchain -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/${${p}_TOOLCHAIN})
  endif()
  include(ExternalProject)
  ExternalProject_Add(${platform}_program
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/cross
    BINARY_DIR ${CMAKE_BINARY_DIR}/${platform}
    CMAKE_ARGS ${toolchain} -DTARNWICK_PLATFORM=${platform} -DTARNWICK_VERSION=${TARNWICK_VERSION} -DCMAKE_BUILD_TYPE=
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/${platform}/${${p}_PROGRAM} ${file}
    BUILD_BYPRODUCTS ${file}
    # Its own build knows which of the shared sources changed.
    BUILD_ALWAYS ON)
  # The zip packs the program from the cross build's own folder: CMake takes
  # a dependency on build/tarnwick.exe for one on the target `tarnwick` (the
  # Linux program, in that folder), so a zip packed from there was not made
  # again when only the Windows program changed.
  if(${p}_PACKAGE)
    tarnwick_zip(${platform}_package ${CMAKE_BINARY_DIR}/${${p}_PACKAGE} ${CMAKE_BINARY_DIR}/${platform}/${${p}_PROGRAM}
                 ${platform}_program ${${p}_PACKAGE_FILES})
  endif()
endfunction()

# The target `target` that lays out `zip` from the entries (dest=kind:from,
# as for PACKAGE_FILES) and zips it, `program` standing for "program".
function(tarnwick_zip target zip program program_target)
  set(depends ${program_target} ${program} ${PROJECT_SOURCE_DIR}/cmake/zip.cmake ${PROJECT_SOURCE_DIR}/cmake/dos_text.cmake)
  foreach(entry ${ARGN})
    string(REGEX REPLACE "^[^=]*=[a-z]*:" "" from "${entry}")
    if(from MATCHES "^@")
      string(SUBSTRING "${from}" 1 -1 from)
      list(APPEND depends ${CMAKE_BINARY_DIR}/${from})
    elseif(NOT from STREQUAL "program")
      list(APPEND depends ${PROJECT_SOURCE_DIR}/${from})
    endif()
  endforeach()
  string(REPLACE ";" "|" entries "${ARGN}")
  set(arguments -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${CMAKE_BINARY_DIR} -DPROGRAM=${program}
                -DZIP=${zip} -DSTAGE=${CMAKE_BINARY_DIR}/${target} "-DENTRIES=${entries}"
                -DPROJECT_VERSION=${PROJECT_VERSION} -DTARNWICK_RELEASE_DATE=${TARNWICK_RELEASE_DATE}
                -DSOURCE_DATE=${TARNWICK_SOURCE_DATE})
  # The same words, one a line, for the reproducibility test to pack again.
  string(REPLACE ";" "\n" lines "${arguments};-P;${PROJECT_SOURCE_DIR}/cmake/zip.cmake")
  file(WRITE ${CMAKE_BINARY_DIR}/packages/${target}.args "${lines}\n")
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} ${arguments}
            -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
    DEPENDS ${depends}
    COMMENT "Packing ${zip}"
    VERBATIM)
  # One target owns the rule, so that parallel builds run it once.
  add_custom_target(${target} ALL DEPENDS ${zip})
endfunction()
