# talvorin_add_image(<target> <file.bmp> [REVERSE] [DECIMAL] [NO_HEADER_LINE]
#                    [BYTES_PER_LINE n] [OUTPUT_NAME stem])
#
# Converts the BMP with talvorin when <target> is built, and again whenever
# the BMP, the options or talvorin change. REVERSE, DECIMAL, NO_HEADER_LINE
# and BYTES_PER_LINE n are the switches /REV, /DEC, /NMMP and /n; a number
# that talvorin would refuse fails at configure time.
#
# The output is named like the BMP with the extension .c (logo.bmp gives
# logo.c), or OUTPUT_NAME with .c, and lies in a folder of the build tree on
# the target's include path, so a source file of the target takes it in with
#
#   static const unsigned char logo[] = {
#   #include "logo.c"
#   };
#
# Two images of one target that would give the same output name (letter
# case aside) fail at configure time; OUTPUT_NAME tells them apart.
#
# Call it in the CMakeLists.txt that creates the target. A conversion that
# fails fails the build with talvorin's message.

# Fails unless talvorin takes /<value>: 0 or 4 to 64, in decimal with an
# optional sign or in hexadecimal after "$", leading blanks and zeros allowed.
function(_talvorin_check_bytes_per_line value)
  # The leading blank keeps CMake from rewrapping the line.
  set(refused " talvorin_add_image: BYTES_PER_LINE ${value} is not 0 or 4 to 64 (such as 16 or $10)")
  if(value MATCHES "^ *([+-]?)([0-9]+)$")
    set(hex FALSE)
  elseif(value MATCHES "^ *(\\$)([0-9A-Fa-f]+)$")
    set(hex TRUE)
  else()
    message(FATAL_ERROR "${refused}")
  endif()
  set(sign ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^0+" "" digits "${CMAKE_MATCH_2}")
  if(digits STREQUAL "")
    return()
  endif()
  string(LENGTH "${digits}" length)
  if(length GREATER 2 OR sign STREQUAL "-")
    message(FATAL_ERROR "${refused}")
  endif()
  if(hex)
    math(EXPR digits "0x${digits}")
  endif()
  if(digits LESS 4 OR digits GREATER 64)
    message(FATAL_ERROR "${refused}")
  endif()
endfunction()

function(talvorin_add_image target bmp)
  cmake_parse_arguments(PARSE_ARGV 2 arg "REVERSE;DECIMAL;NO_HEADER_LINE" "BYTES_PER_LINE;OUTPUT_NAME" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "talvorin_add_image: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "talvorin_add_image: ${arg_KEYWORDS_MISSING_VALUES} needs a value")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "talvorin_add_image: there is no target ${target}")
  endif()
  cmake_path(ABSOLUTE_PATH bmp BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  get_source_file_property(generated ${bmp} GENERATED)
  if(NOT EXISTS ${bmp} AND NOT generated)
    message(FATAL_ERROR "talvorin_add_image: ${bmp} does not exist")
  endif()

  set(switches)
  if(arg_REVERSE)
    list(APPEND switches /REV)
  endif()
  if(arg_DECIMAL)
    list(APPEND switches /DEC)
  endif()
  if(arg_NO_HEADER_LINE)
    list(APPEND switches /NMMP)
  endif()
  if(DEFINED arg_BYTES_PER_LINE)
    _talvorin_check_bytes_per_line("${arg_BYTES_PER_LINE}")
    list(APPEND switches /${arg_BYTES_PER_LINE})
  endif()

  if(DEFINED arg_OUTPUT_NAME)
    if(NOT arg_OUTPUT_NAME MATCHES "^[^/\\\\:]+$")
      message(FATAL_ERROR "talvorin_add_image: OUTPUT_NAME ${arg_OUTPUT_NAME} is not a plain file name")
    endif()
    set(stem ${arg_OUTPUT_NAME})
  else()
    cmake_path(GET bmp STEM LAST_ONLY stem)
  endif()
  # One folder holds every output of the target, so two images with one name
  # would overwrite each other's output; a case-insensitive file system
  # makes Logo.c and logo.c one file too.
  string(TOLOWER "${stem}" key)
  get_property(earlier TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key})
  if(earlier)
    message(FATAL_ERROR "talvorin_add_image: two images of target ${target} would both become ${stem}.c:\n"
                        "  ${earlier}\n  ${bmp}\nGive one of them OUTPUT_NAME <stem>.")
  endif()
  set_property(TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key} ${bmp})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/talvorin/${target})
  set(output ${folder}/${stem}.c)
  # Make does not notice a changed command, but it does notice this file,
  # which is rewritten only when the switches change.
  file(CONFIGURE OUTPUT ${output}.switches CONTENT "${switches}\n")

  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talvorin_convert.cmake)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTALVORIN=$<TARGET_FILE:talvorin::talvorin> -DINPUT=${bmp}
            -DOUTPUT=${output} "-DSWITCHES=${switches}" -P ${script}
    DEPENDS ${bmp} ${output}.switches talvorin::talvorin ${script}
    COMMENT "talvorin: converting ${bmp}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # Taken in by #include only, never compiled on its own.
  set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
