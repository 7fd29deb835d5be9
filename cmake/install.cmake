# What `cmake --install` puts in place: the program, its manual page, the
# license and the option module as a static library with a CMake package
# and a pkg-config file.
# The library, its CMake package and its pkg-config file go in the
# multiarch folder where the system has one (Debian's lib/x86_64-linux-gnu),
# where a cross-building pkg-config looks for them.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Compresses a file for installing as Debian wants manual pages and
# changelogs: gzip -9, with no name or time inside, so each build makes the
# same bytes.
function(tarnwick_gzip from)
  add_custom_command(OUTPUT ${from}.gz
    COMMAND gzip -9n -c ${from} > ${from}.gz
    DEPENDS ${from} VERBATIM)
  get_filename_component(name ${from} NAME)
  add_custom_target(gzip_${name} ALL DEPENDS ${from}.gz)
endfunction()

# The option module for other programs: its objects linked into one, in
# which every name the header does not mark is made local, so that the
# library defines its documented names and nothing else a program might
# define too.
set(options_object ${CMAKE_BINARY_DIR}/tarnwick-options.o)
add_custom_command(
  OUTPUT ${options_object}
  COMMAND ${CMAKE_LINKER} -r -o ${options_object} $<TARGET_OBJECTS:tarnwick_options>
  COMMAND ${CMAKE_OBJCOPY} --localize-hidden ${options_object}
  DEPENDS tarnwick_options $<TARGET_OBJECTS:tarnwick_options>
  COMMAND_EXPAND_LISTS
  VERBATIM)
set_source_files_properties(${options_object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
add_library(tarnwick_options_library STATIC ${options_object})
set_target_properties(tarnwick_options_library PROPERTIES
  LINKER_LANGUAGE CXX EXPORT_NAME options OUTPUT_NAME tarnwick-options)
target_include_directories(tarnwick_options_library INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarnwick_options_library EXPORT tarnwickTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES options/options.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick)
tarnwick_gzip(${CMAKE_BINARY_DIR}/doc/tarnwick.1)
install(FILES ${CMAKE_BINARY_DIR}/doc/tarnwick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The option library's own document, beside the header's users.
install(FILES options/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME options.md)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tarnwick)
install(EXPORT tarnwickTargets NAMESPACE tarnwick:: DESTINATION ${config_dir})
configure_package_config_file(cmake/tarnwickConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tarnwickConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tarnwickConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tarnwickConfig.cmake ${CMAKE_BINARY_DIR}/tarnwickConfigVersion.cmake
  DESTINATION ${config_dir})

# The pkg-config file names the prefix the install is made to (--prefix
# included), written when it is installed, so that its paths come out clean
# (-I/usr/include, which pkg-config leaves out as a system folder) rather
# than through the folder it lies in.
set(pc_prefix "@pc_prefix@")
configure_file(cmake/tarnwick-options.pc.in ${CMAKE_BINARY_DIR}/tarnwick-options.pc.in @ONLY)
install(CODE "
  set(pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(${CMAKE_BINARY_DIR}/tarnwick-options.pc.in
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/tarnwick-options.pc\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/tarnwick-options.pc\")")
