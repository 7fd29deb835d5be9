# What `cmake --install` puts in place: the program, its manual page, the
# license and the option module as a static library with a CMake package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The option module for other programs: the scanner and the parser with the
# text stream and the host's platform calls under them.
add_library(tarnwick_options_host STATIC
  options/scan_option.cpp options/option_table.cpp options/option_error.cpp
  io/text_out.cpp platform/host.cpp)
target_compile_options(tarnwick_options_host PRIVATE ${TARNWICK_CORE_FLAGS})
set_target_properties(tarnwick_options_host PROPERTIES EXPORT_NAME options OUTPUT_NAME tarnwick-options)
target_include_directories(tarnwick_options_host INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
add_library(tarnwick::options ALIAS tarnwick_options_host)

install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarnwick_options_host EXPORT tarnwickTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES options/options.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick)
install(FILES doc/tarnwick.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tarnwick)
install(EXPORT tarnwickTargets NAMESPACE tarnwick:: DESTINATION ${config_dir})
configure_package_config_file(cmake/tarnwickConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tarnwickConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tarnwickConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tarnwickConfig.cmake ${CMAKE_BINARY_DIR}/tarnwickConfigVersion.cmake
  DESTINATION ${config_dir})
