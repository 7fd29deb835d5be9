# Lays out a package in STAGE and zips it into ZIP; run with -P by
# tarnwick_zip() (cmake/platform.cmake). ENTRIES: dest=kind:from, split by
# "|"; kinds copy, text (CR LF line ends) and configured (CR LF, with
# PROJECT_VERSION and TARNWICK_RELEASE_DATE filled in); from "program" (the
# file PROGRAM), a path in SOURCE, or @ and a path in BINARY. Entries are
# dated SOURCE_DATE_EPOCH, SOURCE_DATE or the release date.
include(${SOURCE}/cmake/dos_text.cmake)
file(REMOVE_RECURSE ${STAGE})
string(REPLACE "|" ";" entries "${ENTRIES}")
set(tops)
foreach(entry ${entries})
  string(REGEX MATCH "^([^=]*)=([a-z]*):(.*)$" parts "${entry}")
  set(dest ${CMAKE_MATCH_1})
  set(kind ${CMAKE_MATCH_2})
  set(from ${CMAKE_MATCH_3})
  if(from STREQUAL "program")
    set(from ${PROGRAM})
  elseif(from MATCHES "^@")
    string(SUBSTRING "${from}" 1 -1 from)
    set(from ${BINARY}/${from})
  else()
    set(from ${SOURCE}/${from})
  endif()
  get_filename_component(dir ${STAGE}/${dest} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(kind STREQUAL "copy")
    configure_file(${from} ${STAGE}/${dest} COPYONLY)
  elseif(kind STREQUAL "text")
    dos_text(${from} ${STAGE}/${dest})
  elseif(kind STREQUAL "configured")
    configure_file(${from} ${STAGE}/${dest}.tmp @ONLY)
    dos_text(${STAGE}/${dest}.tmp ${STAGE}/${dest})
    file(REMOVE ${STAGE}/${dest}.tmp)
  else()
    message(FATAL_ERROR "no such kind of package entry: ${entry}")
  endif()
  string(REGEX REPLACE "/.*" "" top "${dest}")
  list(APPEND tops ${top})
endforeach()
list(REMOVE_DUPLICATES tops)
# Every entry dated alike, so that two builds of one tree give the same
# bytes: SOURCE_DATE_EPOCH where the builder sets it, else SOURCE_DATE (the
# last commit's time), else the release date. Info-ZIP's zip writes only
# those dates (-X: no extended times, which would hold the staged files'
# own change times), in the sorted order of the entries given; where it is
# missing, CMake's own zip is written, dated alike but holding those times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND SOURCE_DATE)
  set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE})
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S" UTC)
else()
  set(mtime "${TARNWICK_RELEASE_DATE} 00:00:00")
endif()
file(REMOVE ${ZIP})
find_program(info_zip zip)
find_program(touch touch)
if(info_zip AND touch)
  file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE ${STAGE} ${STAGE}/*)
  list(SORT paths)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${touch} -d "${mtime}" ${paths} WORKING_DIRECTORY ${STAGE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${info_zip} -X -q ${ZIP} ${paths}
    WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
else()
  message(WARNING "zip (Debian: zip) is not installed: ${ZIP} holds the files' own times")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${mtime}" ${tops}
    WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
endif()
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
