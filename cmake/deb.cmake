# Lays out and builds a Debian package of a cross-built program with
# dpkg-deb; run with -P by tarnwick_deb() (cmake/package.cmake). PROGRAM
# the program, STRIP the platform's strip, ARCH Debian's name for its
# processor, CONTROL the control file's fields but Architecture, Depends and
# Installed-Size, MAN the manual page, DOCS its copyright and changelog, and
# DEB the package to write.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/DEBIAN ${STAGE}/usr/bin ${STAGE}/usr/share/man/man1 ${STAGE}/usr/share/doc/tarnwick)
execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/usr/bin/tarnwick ${PROGRAM} RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
  message(FATAL_ERROR "could not strip ${PROGRAM}")
endif()
file(COPY ${MAN} DESTINATION ${STAGE}/usr/share/man/man1)
string(REPLACE "|" ";" docs "${DOCS}")
file(COPY ${docs} DESTINATION ${STAGE}/usr/share/doc/tarnwick)
# The C library version the program needs: the newest GLIBC_ symbol
# version it refers to.
execute_process(COMMAND readelf -W --dyn-syms ${PROGRAM} OUTPUT_VARIABLE symbols)
string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${symbols}")
list(TRANSFORM versions REPLACE "GLIBC_" "")
list(REMOVE_DUPLICATES versions)
list(SORT versions COMPARE NATURAL ORDER DESCENDING)
list(GET versions 0 glibc)
file(GLOB_RECURSE files ${STAGE}/usr/*)
set(bytes 0)
foreach(f ${files})
  file(SIZE ${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
file(READ ${CONTROL} control)
file(WRITE ${STAGE}/DEBIAN/control
  "${control}Architecture: ${ARCH}\nDepends: libc6 (>= ${glibc})\nInstalled-Size: ${kib}\n")
file(READ ${DESCRIPTION} description)
file(APPEND ${STAGE}/DEBIAN/control "${description}")
# Every file dated alike, and the sums of each, as Debian's tools write them.
execute_process(COMMAND find usr -type f -exec md5sum {} + WORKING_DIRECTORY ${STAGE} OUTPUT_FILE ${STAGE}/DEBIAN/md5sums)
# Fixed modes, whatever the builder's umask: folders and the program 755,
# the other files 644.
execute_process(COMMAND find ${STAGE} -type d -exec chmod 755 {} +)
execute_process(COMMAND find ${STAGE} -type f -exec chmod 644 {} +)
execute_process(COMMAND chmod 755 ${STAGE}/usr/bin/tarnwick)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND SOURCE_DATE)
  set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE})
endif()
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${STAGE} ${DEB} OUTPUT_QUIET RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not build ${DEB}")
endif()
