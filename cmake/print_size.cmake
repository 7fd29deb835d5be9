# Reports the size of the DOS program after each build of it.
file(SIZE "${FILE}" size)
message(STATUS "TARNWICK.COM: ${size} bytes")
