# talvorin_add_image(<target> <picture> [REVERSE] [DECIMAL] [NO_HEADER_LINE]
#                    [BYTES_PER_LINE n] [OUTPUT_NAME stem]
#                    [SIZE WxH] [SCALE fit|stretch|none] [ROTATE 0|90|180|270]
#                    [FLIP_X] [FLIP_Y] [LEVELS black,white|auto]
#                    [BRIGHTNESS n] [CONTRAST n] [GAMMA g] [THRESHOLD n|auto]
#                    [DITHER none|floyd-steinberg|atkinson|ordered] [INVERT]
#                    [BACKGROUND white|black] [LAYOUT mmp|adafruit|xbm])
#
# Converts the picture with talvorin when <target> is built, and again
# whenever the picture, the options, talvorin or talvorin-prepare change.
# REVERSE, DECIMAL, NO_HEADER_LINE and BYTES_PER_LINE n are the switches
# /REV, /DEC, /NMMP and /n. The other keywords are talvorin-prepare's
# options in capitals, with _ for - (FLIP_X is --flip-x): its option table,
# written out when talvorin is built, names them and the values they take.
# A value that either command would refuse fails at configure time.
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
# With LAYOUT, talvorin-prepare writes a C header instead, logo.h (or
# OUTPUT_NAME with .h), in the bytes' layout: mmp for talvorin_draw,
# adafruit for Adafruit GFX's drawBitmap, xbm for U8g2's drawXBMP. It
# declares the array logo with LOGO_WIDTH and LOGO_HEIGHT, in flash on AVR
# and under SDCC, so a source file takes it in with #include "logo.h".
# talvorin's switches do not apply to it.
#
# Two pictures of one target that would give the same output name (letter
# case aside) fail at configure time; OUTPUT_NAME tells them apart.
#
# Call it in the CMakeLists.txt that creates the target. A step that fails
# fails the build with the message of the command that failed.

include(${CMAKE_CURRENT_LIST_DIR}/talvorin_option_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinPrepareOptions.cmake)

# talvorin-prepare's options of the caller's call, parsed into arg_<KEYWORD>,
# checked and in one order however the call orders them: the same options
# make the same stamp.
function(_talvorin_preparation caller result)
  set(preparation)
  foreach(keyword IN LISTS _talvorin_prepare_values)
    if(DEFINED arg_${keyword})
      _talvorin_check_option(${caller} _talvorin_prepare ${keyword} "${arg_${keyword}}")
      list(APPEND preparation ${_talvorin_prepare_${keyword}_option} ${arg_${keyword}})
    endif()
  endforeach()
  foreach(keyword IN LISTS _talvorin_prepare_switches)
    if(arg_${keyword})
      list(APPEND preparation ${_talvorin_prepare_${keyword}_option})
    endif()
  endforeach()
  set(${result} ${preparation} PARENT_SCOPE)
endfunction()

# The output's stem, OUTPUT_NAME or the picture's, claimed for the target.
# One folder holds every output of the target, so two pictures with one name
# would overwrite each other's output; a case-insensitive file system makes
# Logo.c and logo.c one file too.
function(_talvorin_output_stem caller target picture suffix result)
  if(DEFINED arg_OUTPUT_NAME)
    if(NOT arg_OUTPUT_NAME MATCHES "^[^/\\\\:]+$")
      message(FATAL_ERROR "${caller}: OUTPUT_NAME ${arg_OUTPUT_NAME} is not a plain file name")
    endif()
    set(stem ${arg_OUTPUT_NAME})
  else()
    cmake_path(GET picture STEM LAST_ONLY stem)
  endif()
  string(TOLOWER "${stem}" key)
  get_property(earlier TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key})
  if(earlier)
    message(FATAL_ERROR "${caller}: two images of target ${target} would both become ${stem}${suffix}:\n"
                        "  ${earlier}\n  ${picture}\nGive one of them OUTPUT_NAME <stem>.")
  endif()
  set_property(TARGET ${target} PROPERTY _TALVORIN_IMAGE_${key} ${picture})
  set(${result} ${stem} PARENT_SCOPE)
endfunction()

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

function(talvorin_add_image target picture)
  set(preparation_switches ${_talvorin_prepare_switches})
  set(preparation_values ${_talvorin_prepare_values})
  cmake_parse_arguments(PARSE_ARGV 2 arg "REVERSE;DECIMAL;NO_HEADER_LINE;${preparation_switches}"
                        "BYTES_PER_LINE;OUTPUT_NAME;LAYOUT;${preparation_values}" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "talvorin_add_image: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  _talvorin_check_call(talvorin_add_image ${target} "${arg_KEYWORDS_MISSING_VALUES}")
  _talvorin_inputs("talvorin_add_image: " picture ${picture})

  _talvorin_preparation(talvorin_add_image preparation)
  cmake_path(GET picture EXTENSION LAST_ONLY extension)
  string(TOLOWER "${extension}" extension)
  set(preparer)
  set(doing "converting")
  set(suffix .c)
  if(DEFINED arg_LAYOUT)
    if(NOT arg_LAYOUT MATCHES "^(mmp|adafruit|xbm)$")
      _talvorin_refuse(LAYOUT "${arg_LAYOUT}" "mmp, adafruit or xbm")
    endif()
    if(arg_REVERSE OR arg_DECIMAL OR arg_NO_HEADER_LINE OR DEFINED arg_BYTES_PER_LINE)
      message(FATAL_ERROR "talvorin_add_image: LAYOUT writes a C header with talvorin-prepare; "
                          "REVERSE, DECIMAL, NO_HEADER_LINE and BYTES_PER_LINE are talvorin's and do not apply")
    endif()
    set(suffix .h)
    set(doing "preparing")
  endif()
  if(preparation OR NOT extension STREQUAL ".bmp" OR DEFINED arg_LAYOUT)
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

  _talvorin_output_stem(talvorin_add_image ${target} ${picture} ${suffix} stem)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/talvorin/${target})
  set(output ${folder}/${stem}${suffix})
  # Make does not notice a changed command, but it does notice this file,
  # which is rewritten only when the options change.
  file(CONFIGURE OUTPUT ${output}.switches CONTENT "${preparation}\n${switches}\n${arg_LAYOUT}\n")

  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/talvorin_convert.cmake)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTALVORIN=$<TARGET_FILE:talvorin::talvorin>
            -DPREPARE=$<$<BOOL:${preparer}>:$<TARGET_FILE:talvorin::prepare>> "-DPREPARATION=${preparation}"
            -DINPUT=${picture} -DOUTPUT=${output} "-DSWITCHES=${switches}" -DLAYOUT=${arg_LAYOUT} -P ${script}
    DEPENDS ${picture} ${output}.switches talvorin::talvorin ${preparer} ${script}
    COMMENT "talvorin: ${doing} ${picture}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  # Taken in by #include only, never compiled on its own.
  set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
