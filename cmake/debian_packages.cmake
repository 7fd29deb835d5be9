# Prints the Debian packages that every platform's description and runner
# names (cmake -P cmake/debian_packages.cmake), one line, for
# scripts/test.sh to install: a new platform brings its own.
get_filename_component(TARNWICK_SOURCE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${TARNWICK_SOURCE}/cmake/platform.cmake)
# The descriptions ask which processor this is, as a build would.
execute_process(COMMAND uname -m OUTPUT_VARIABLE CMAKE_SYSTEM_PROCESSOR OUTPUT_STRIP_TRAILING_WHITESPACE)
tarnwick_read_descriptions()
set(packages "")
foreach(platform ${TARNWICK_PLATFORMS})
  list(APPEND packages ${TARNWICK_${platform}_PACKAGES})
endforeach()
foreach(runner ${TARNWICK_RUNNERS})
  list(APPEND packages ${TARNWICK_RUNNER_${runner}_PACKAGES})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
string(REPLACE ";" " " packages "${packages}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${packages}")
