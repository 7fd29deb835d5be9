# Lays out the Windows package and zips it: tarnwick.exe, its manual and the
# license as CR LF text files. Run with -P; takes SOURCE, BINARY, EXE and ZIP.
include(${SOURCE}/cmake/dos_text.cmake)
set(stage ${BINARY}/win64)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${EXE} DESTINATION ${stage})
dos_text(${BINARY}/doc/tarnwick-windows.txt ${stage}/TARNWICK.TXT)
dos_text(${SOURCE}/LICENSE ${stage}/LICENSE.TXT)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip tarnwick.exe TARNWICK.TXT LICENSE.TXT
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
