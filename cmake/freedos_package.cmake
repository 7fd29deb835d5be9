# Lays out the FreeDOS-style package and zips it: APPINFO/TARNWICK.LSM,
# BIN/TARNWICK.COM and DOC/TARNWICK/ with the manual and the license, every
# text file with CR LF line ends. Run with -P; takes SOURCE, BINARY, COM,
# PROJECT_VERSION and TARNWICK_RELEASE_DATE.
set(stage ${BINARY}/freedos)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/APPINFO ${stage}/BIN ${stage}/DOC/TARNWICK)

include(${SOURCE}/cmake/dos_text.cmake)

configure_file(${SOURCE}/cmake/TARNWICK.LSM.in ${stage}/lsm.tmp @ONLY)
dos_text(${stage}/lsm.tmp ${stage}/APPINFO/TARNWICK.LSM)
file(REMOVE ${stage}/lsm.tmp)
dos_text(${BINARY}/doc/tarnwick.txt ${stage}/DOC/TARNWICK/TARNWICK.TXT)
dos_text(${SOURCE}/LICENSE ${stage}/DOC/TARNWICK/LICENSE.TXT)
file(COPY ${COM} DESTINATION ${stage}/BIN)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${BINARY}/TARNWICK.ZIP --format=zip APPINFO BIN DOC
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "could not write TARNWICK.ZIP")
endif()
