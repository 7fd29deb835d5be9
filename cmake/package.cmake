# The Debian package, made by `cpack -G DEB` in the build directory: what
# `cmake --install` puts in place, under /usr, with the copyright file and
# the changelog where Debian looks for them (/usr/share/doc/tarnwick/).
set(TARNWICK_MAINTAINER "The tarnwick developers <tarnwick@example.org>")

# The changelog's date, in the form Debian wants, from the one release date:
# the day number since 1970 (the civil-from-days inverse), then CMake's
# clock set to it.
string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" date_parts ${TARNWICK_RELEASE_DATE})
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month_from_march "${month} + 9")
else()
  math(EXPR month_from_march "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR release_epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP TARNWICK_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

# The license's paragraphs after its copyright line, in the copyright
# file's form: each line indented one space, a blank line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " TARNWICK_LICENSE_PARAGRAPHS " ${license}")

set(debian_dir ${CMAKE_BINARY_DIR}/debian)
configure_file(cmake/debian/copyright.in ${debian_dir}/copyright @ONLY)
configure_file(cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
tarnwick_gzip(${debian_dir}/changelog)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's summary and description, for CPack's package and for the
# cross-built programs' own (tarnwick_deb).
set(TARNWICK_DEB_SUMMARY "librarian response files for DOS libraries")
set(TARNWICK_DEB_DESCRIPTION "tarnwick reads a file list of object-module names and writes the
response file that a DOS librarian takes: Borland TLIB style by default,
Microsoft LIB style with -m, Watcom WLIB style with -w, each name as a
replace command. It suits Makefiles and CMake projects that cross-build
DOS libraries on Linux.")

set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TARNWICK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${TARNWICK_DEB_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION "${TARNWICK_DEB_DESCRIPTION}
.
The package also holds the option module as a static library, with its
header, a CMake package and a pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
configure_file(cmake/cpack_date.cmake.in ${CMAKE_BINARY_DIR}/cpack_date.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_date.cmake)
include(CPack)

# A Debian package of a cross-built program (a platform's DEB field names
# its processor as Debian does: arm64, say): the program, its manual page,
# the copyright and the changelog, built with dpkg-deb where it is there, as
# build/tarnwick_<version>_<arch>.deb. Target: <platform>_deb.
function(tarnwick_deb platform)
  set(p TARNWICK_${platform})
  find_program(dpkg_deb dpkg-deb)
  if(NOT ${p}_DEB OR NOT ${p}_BUILT OR NOT dpkg_deb)
    return()
  endif()
  string(REGEX REPLACE "g\\+\\+$" "strip" strip "${compiler_${platform}}")
  set(deb ${CMAKE_BINARY_DIR}/tarnwick_${PROJECT_VERSION}_${${p}_DEB}.deb)
  set(control ${CMAKE_BINARY_DIR}/debian/${platform}.control)
  file(WRITE ${control} "Package: tarnwick\nVersion: ${PROJECT_VERSION}\nSection: devel\nPriority: optional\nMaintainer: ${TARNWICK_MAINTAINER}\n")
  string(REPLACE "\n" "\n " body "${TARNWICK_DEB_DESCRIPTION}")
  file(WRITE ${CMAKE_BINARY_DIR}/debian/${platform}.description "Description: ${TARNWICK_DEB_SUMMARY}\n ${body}\n")
  set(docs ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  string(REPLACE ";" "|" docs "${docs}")
  set(arguments -DPROGRAM=${${p}_FILE} -DSTRIP=${strip} -DARCH=${${p}_DEB} -DCONTROL=${control}
                -DDESCRIPTION=${CMAKE_BINARY_DIR}/debian/${platform}.description -DMAN=${CMAKE_BINARY_DIR}/doc/tarnwick.1.gz
                "-DDOCS=${docs}" -DDEB=${deb} -DSTAGE=${CMAKE_BINARY_DIR}/${platform}_deb -DSOURCE_DATE=${TARNWICK_SOURCE_DATE})
  # The same words, one a line, for the reproducibility test to pack again.
  string(REPLACE ";" "\n" lines "${arguments};-P;${PROJECT_SOURCE_DIR}/cmake/deb.cmake")
  file(WRITE ${CMAKE_BINARY_DIR}/packages/${platform}_deb.args "${lines}\n")
  add_custom_command(OUTPUT ${deb}
    COMMAND ${CMAKE_COMMAND} ${arguments}
            -P ${PROJECT_SOURCE_DIR}/cmake/deb.cmake
    DEPENDS ${platform}_program ${${p}_FILE} ${PROJECT_SOURCE_DIR}/cmake/deb.cmake gzip_tarnwick.1 gzip_changelog
    COMMENT "Packing ${deb}"
    VERBATIM)
  add_custom_target(${platform}_deb ALL DEPENDS ${deb})
  set(${p}_DEB_FILE ${deb} PARENT_SCOPE)
endfunction()
