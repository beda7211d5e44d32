# rupinako_check_jpeg_version(): refuses, at configure time, a libjpeg the
# decoder is not written for.
#
# JpegDecoder and SparseCoefficients lean on how one library behaves beyond
# its documented interface: how libjpeg-turbo 2.1's coefficient controller
# asks for and reads its block arrays, and which later rows its
# jpeg_skip_scanlines changes (docs/ARCHITECTURE.md, "Upgrading libjpeg").
# They are written against libjpeg-turbo 2.1 built with the libjpeg 6.2
# interface and 8-bit samples, as Debian's libjpeg62-turbo-dev ships it.
# Another version may build and still give wrong tiles, so it is refused
# here; widen the range only once the tests named in that section pass.
#
# The values are read from the headers as the compiler sees them (with the
# include folder FindJPEG found, JPEG_INCLUDE_DIRS), so jconfig.h is taken
# from wherever jpeglib.h takes it.

set(RUPINAKO_JPEG_LIB_VERSION 62)
set(RUPINAKO_JPEG_TURBO_FIRST 2001000)   # 2.1.0
set(RUPINAKO_JPEG_TURBO_BEYOND 2002000)  # anything from 2.2 (in practice 3.0) on
set(RUPINAKO_JPEG_SUPPORTED
    "libjpeg-turbo 2.1.x with the libjpeg 6.2 interface (JPEG_LIB_VERSION ${RUPINAKO_JPEG_LIB_VERSION}) and 8-bit samples, as Debian's libjpeg62-turbo-dev")

function(rupinako_check_jpeg_version)
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/CheckJpegVersion)
  file(MAKE_DIRECTORY ${dir})
  # jpeglib.h expects size_t and FILE to be declared before it.
  file(WRITE ${dir}/probe.c "#include <stddef.h>\n#include <stdio.h>\n#include <jpeglib.h>\n")
  separate_arguments(flags UNIX_COMMAND "${CMAKE_C_FLAGS}")
  set(includes)
  foreach(include IN LISTS JPEG_INCLUDE_DIRS)
    list(APPEND includes -I${include})
  endforeach()
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} ${flags} ${includes} -E -dM ${dir}/probe.c
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE macros
    ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "libjpeg: jpeglib.h (in '${JPEG_INCLUDE_DIRS}') cannot be read by the compiler:\n${errors}\n"
                        "Supported: ${RUPINAKO_JPEG_SUPPORTED}.")
  endif()

  # Each value as the headers define it, or "none".
  foreach(name JPEG_LIB_VERSION LIBJPEG_TURBO_VERSION LIBJPEG_TURBO_VERSION_NUMBER BITS_IN_JSAMPLE)
    if(macros MATCHES "#define ${name} +([^\n]*)")
      string(STRIP "${CMAKE_MATCH_1}" ${name})
    else()
      set(${name} none)
    endif()
  endforeach()
  set(abi ${JPEG_LIB_VERSION})
  set(turbo ${LIBJPEG_TURBO_VERSION_NUMBER})
  set(bits ${BITS_IN_JSAMPLE})

  set(found "JPEG_LIB_VERSION ${abi}, LIBJPEG_TURBO_VERSION ${LIBJPEG_TURBO_VERSION} (${turbo}), BITS_IN_JSAMPLE ${bits}")
  set(supported TRUE)
  if(NOT abi STREQUAL RUPINAKO_JPEG_LIB_VERSION OR NOT bits STREQUAL "8" OR NOT turbo MATCHES "^[0-9]+$")
    set(supported FALSE)
  elseif(turbo LESS RUPINAKO_JPEG_TURBO_FIRST OR NOT turbo LESS RUPINAKO_JPEG_TURBO_BEYOND)
    set(supported FALSE)
  endif()
  if(NOT supported)
    message(FATAL_ERROR "libjpeg: unsupported version in '${JPEG_INCLUDE_DIRS}'.\n"
                        "Found: ${found}.\n"
                        "Supported: ${RUPINAKO_JPEG_SUPPORTED}.\n"
                        "See \"Upgrading libjpeg\" in docs/ARCHITECTURE.md before widening the range.")
  endif()
  message(STATUS "libjpeg: ${found}")
endfunction()

# Run as a script, it checks the headers in JPEG_INCLUDE_DIRS with
# CMAKE_C_COMPILER, working in the current folder (the check's own test plants
# other versions there):
#   cmake -DCMAKE_C_COMPILER=cc -DJPEG_INCLUDE_DIRS=DIR -P cmake/CheckJpegVersion.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  rupinako_check_jpeg_version()
endif()
