# talvorin_add_image(<target> <picture> [REVERSE] [DECIMAL] [NO_HEADER_LINE]
#                    [BYTES_PER_LINE n] [OUTPUT_NAME stem]
#                    [SIZE WxH] [SCALE fit|stretch|none] [ROTATE 0|90|180|270]
#                    [FLIP_X] [FLIP_Y] [THRESHOLD n|auto]
#                    [DITHER none|floyd-steinberg|atkinson|ordered] [INVERT]
#                    [BACKGROUND white|black])
#
# Converts the picture with talvorin when <target> is built, and again
# whenever the picture, the options, talvorin or talvorin-prepare change.
# REVERSE, DECIMAL, NO_HEADER_LINE and BYTES_PER_LINE n are the switches
# /REV, /DEC, /NMMP and /n. SIZE, SCALE, ROTATE, FLIP_X, FLIP_Y, THRESHOLD,
# DITHER, INVERT and BACKGROUND are talvorin-prepare's --size, --scale,
# --rotate, --flip-x, --flip-y, --threshold, --dither, --invert and
# --background. A value that either command would refuse fails at
# configure time.
#
# A picture whose name does not end in .bmp (in any letter case), or one
# given any of talvorin-prepare's options, is first made into a two-colour
# BMP by talvorin-prepare (PNG, JPEG, GIF, WebP or BMP of any depth); a BMP
# given none of them goes to talvorin as it is.
#
# The output is named like the picture with the extension .c (logo.png gives
# logo.c), or OUTPUT_NAME with .c, and lies in a folder of the build tree on
# the target's include path, so a source file of the target takes it in with
#
#   static const unsigned char logo[] = {
#   #include "logo.c"
#   };
#
# Two pictures of one target that would give the same output name (letter
# case aside) fail at configure time; OUTPUT_NAME tells them apart.
#
# Call it in the CMakeLists.txt that creates the target. A step that fails
# fails the build with the message of the command that failed.

# The leading blank keeps CMake from rewrapping the line.
function(_talvorin_refuse keyword value wanted)
  message(FATAL_ERROR " talvorin_add_image: ${keyword} ${value} is not ${wanted}")
endfunction()

# Fails unless talvorin takes /<value>: 0 or 4 to 64, in decimal with an
# optional sign or in hexadecimal after "$", leading blanks and zeros allowed.
function(_talvorin_check_bytes_per_line value)
  set(wanted "0 or 4 to 64 (such as 16 or $10)")
  if(value MATCHES "^ *([+-]?)([0-9]+)$")
    set(hex FALSE)
  elseif(value MATCHES "^ *(\\$)([0-9A-Fa-f]+)$")
    set(hex TRUE)
  else()
    _talvorin_refuse(BYTES_PER_LINE "${value}" "${wanted}")
  endif()
  set(sign ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^0+" "" digits "${CMAKE_MATCH_2}")
  if(digits STREQUAL "")
    return()
  endif()
  string(LENGTH "${digits}" length)
  if(length GREATER 2 OR sign STREQUAL "-")
    _talvorin_refuse(BYTES_PER_LINE "${value}" "${wanted}")
  endif()
  if(hex)
    math(EXPR digits "0x${digits}")
  endif()
  if(digits LESS 4 OR digits GREATER 64)
    _talvorin_refuse(BYTES_PER_LINE "${value}" "${wanted}")
  endif()
endfunction()

# A whole number as talvorin-prepare reads it: decimal digits only, leading
# zeros allowed. Sets <result> to it, or to 1000 for any larger number.
function(_talvorin_whole_number digits result)
  string(REGEX REPLACE "^0+([0-9])" "\\1" digits "${digits}")
  string(LENGTH "${digits}" length)
  if(length GREATER 3)
    set(digits 1000)
  endif()
  set(${result} ${digits} PARENT_SCOPE)
endfunction()

# Fails unless talvorin-prepare takes <value> for the option of <keyword>.
function(_talvorin_check_preparation keyword value)
  if(keyword STREQUAL "SIZE")
    if(value MATCHES "^([0-9]+)[xX]([0-9]+)$")
      _talvorin_whole_number(${CMAKE_MATCH_1} width)
      _talvorin_whole_number(${CMAKE_MATCH_2} height)
      if(width GREATER_EQUAL 1 AND width LESS_EQUAL 320 AND height GREATER_EQUAL 1 AND height LESS_EQUAL 240)
        return()
      endif()
    endif()
    _talvorin_refuse(SIZE "${value}" "WxH from 1x1 to 320x240 (such as 128x64)")
  elseif(keyword STREQUAL "THRESHOLD")
    if(value STREQUAL "auto")
      return()
    elseif(value MATCHES "^[0-9]+$")
      _talvorin_whole_number(${value} threshold)
      if(threshold GREATER_EQUAL 1 AND threshold LESS_EQUAL 255)
        return()
      endif()
    endif()
    _talvorin_refuse(THRESHOLD "${value}" "a number from 1 to 255, or auto")
  endif()
  set(names_SCALE fit stretch none)
  set(names_ROTATE 0 90 180 270)
  set(names_DITHER none floyd-steinberg atkinson ordered)
  set(names_BACKGROUND white black)
  if(NOT value IN_LIST names_${keyword})
    list(POP_BACK names_${keyword} last)
    list(JOIN names_${keyword} ", " others)
    _talvorin_refuse(${keyword} "${value}" "${others} or ${last}")
  endif()
endfunction()

function(talvorin_add_image target picture)
  set(preparation_switches FLIP_X FLIP_Y INVERT)
  set(preparation_values SIZE SCALE ROTATE THRESHOLD DITHER BACKGROUND)
  cmake_parse_arguments(PARSE_ARGV 2 arg "REVERSE;DECIMAL;NO_HEADER_LINE;${preparation_switches}"
                        "BYTES_PER_LINE;OUTPUT_NAME;${preparation_values}" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "talvorin_add_image: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "talvorin_add_image: ${arg_KEYWORDS_MISSING_VALUES} needs a value")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "talvorin_add_image: there is no target ${target}")
  endif()
  cmake_path(ABSOLUTE_PATH picture BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  get_source_file_property(generated ${picture} GENERATED)
  if(NOT EXISTS ${picture} AND NOT generated)
    message(FATAL_ERROR "talvorin_add_image: ${picture} does not exist")
  endif()

  # talvorin-prepare's options in one order, however the call orders them:
  # the same options make the same stamp below.
  set(preparation)
  foreach(keyword IN LISTS preparation_values)
    if(DEFINED arg_${keyword})
      _talvorin_check_preparation(${keyword} "${arg_${keyword}}")
      string(TOLOWER "--${keyword}" option)
      list(APPEND preparation ${option} ${arg_${keyword}})
    endif()
  endforeach()
  foreach(keyword IN LISTS preparation_switches)
    if(arg_${keyword})
      string(TOLOWER "--${keyword}" option)
      string(REPLACE "_" "-" option ${option})
      list(APPEND preparation ${option})
    endif()
  endforeach()
  cmake_path(GET picture EXTENSION LAST_ONLY extension)
  string(TOLOWER "${extension}" extension)
  set(preparer)
  set(doing "converting")
  if(preparation OR NOT extension STREQUAL ".bmp")
    if(NOT TARGET talvorin::prepare)
      message(FATAL_ERROR "talvorin_add_image: ${picture} needs talvorin-prepare, which this talvorin package lacks")
    endif()
    set(preparer talvorin::prepare)
    set(doing "preparing and converting")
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
    cmake_path(GET picture STEM LAST_ONLY stem)
  endif()
  # One folder holds every output of the target, so two images with one name
  # would overwrite each other's output; a case-insensitive file system
  # makes Logo.c and logo.c one file too.
  string(TOLOWER "${stem}" key)
  get_property(earlier TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key})
  if(earlier)
    message(FATAL_ERROR "talvorin_add_image: two images of target ${target} would both become ${stem}.c:\n"
                        "  ${earlier}\n  ${picture}\nGive one of them OUTPUT_NAME <stem>.")
  endif()
  set_property(TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key} ${picture})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/talvorin/${target})
  set(output ${folder}/${stem}.c)
  # Make does not notice a changed command, but it does notice this file,
  # which is rewritten only when the options change.
  file(CONFIGURE OUTPUT ${output}.switches CONTENT "${preparation}\n${switches}\n")

  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talvorin_convert.cmake)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTALVORIN=$<TARGET_FILE:talvorin::talvorin>
            -DPREPARE=$<$<BOOL:${preparer}>:$<TARGET_FILE:talvorin::prepare>> "-DPREPARATION=${preparation}"
            -DINPUT=${picture} -DOUTPUT=${output} "-DSWITCHES=${switches}" -P ${script}
    DEPENDS ${picture} ${output}.switches talvorin::talvorin ${preparer} ${script}
    COMMENT "talvorin: ${doing} ${picture}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # Taken in by #include only, never compiled on its own.
  set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
