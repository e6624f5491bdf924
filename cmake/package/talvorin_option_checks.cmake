# The configure-time checks of a talvorin_add_* call and of a command's
# option values. The values each kind takes are those of the commands'
# argument readers; the options, with their kinds, bounds, words and what
# they want, come from the command's option table, written out as CMake
# when talvorin is built
# (TalvorinPrepareOptions.cmake and TalvorinFontOptions.cmake).

# A whole number as the argument readers take it: decimal digits only,
# leading zeros allowed. Sets <result> to it, or to 10000 for any larger.
function(_talvorin_whole_number digits result)
  string(REGEX REPLACE "^0+([0-9])" "\\1" digits "${digits}")
  string(LENGTH "${digits}" length)
  if(length GREATER 4)
    set(digits 10000)
  endif()
  set(${result} ${digits} PARENT_SCOPE)
endfunction()

# A code point as talvorin-font reads one: U+ and hexadecimal digits, 0x and
# hexadecimal digits, or decimal digits. Sets <result> to its value, to
# 16777216 for any larger, or to -1 when it is none of these.
function(_talvorin_code_point text result)
  set(value -1)
  # One MATCHES per if(): CMake evaluates both sides of an OR, and the last
  # MATCHES sets CMAKE_MATCH_1.
  if(text MATCHES "^[Uu]\\+0*([0-9A-Fa-f]+)$")
    set(hex ${CMAKE_MATCH_1})
  elseif(text MATCHES "^0[xX]0*([0-9A-Fa-f]+)$")
    set(hex ${CMAKE_MATCH_1})
  endif()
  if(DEFINED hex)
    string(LENGTH "${hex}" length)
    set(value 16777216)
    if(length LESS_EQUAL 6)
      math(EXPR value "0x${hex}")
    endif()
  elseif(text MATCHES "^0*([0-9]+)$")
    string(LENGTH "${CMAKE_MATCH_1}" length)
    set(value 16777216)
    if(length LESS_EQUAL 7)
      set(value ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# Sets <result> to whether the command takes <value> for the option that
# <prefix>_<keyword>_* describe.
function(_talvorin_takes prefix keyword value result)
  set(${result} FALSE PARENT_SCOPE)
  set(option ${prefix}_${keyword})
  if(value IN_LIST ${option}_words)
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  list(GET ${option}_bounds 0 min)
  list(GET ${option}_bounds 1 max)
  list(GET ${option}_bounds 2 second_max)
  set(kind ${${option}_kind})
  if(kind STREQUAL "number")
    set(sign "")
    if(min LESS 0)
      set(sign "-?")
    endif()
    if(NOT value MATCHES "^(${sign})([0-9]+)$")
      return()
    endif()
    set(negative "${CMAKE_MATCH_1}")
    _talvorin_whole_number(${CMAKE_MATCH_2} first)
    if(negative)
      math(EXPR first "-${first}")
    endif()
    set(second ${min})
  elseif(kind STREQUAL "hundredths")
    if(NOT value MATCHES "^([0-9]+)(\\.([0-9][0-9]?))?$")
      return()
    endif()
    # The decimals as hundredths: "5" is 50.
    string(SUBSTRING "${CMAKE_MATCH_3}00" 0 2 decimals)
    _talvorin_whole_number(${CMAKE_MATCH_1} whole)
    string(REGEX REPLACE "^0([0-9])" "\\1" decimals "${decimals}")
    math(EXPR first "${whole} * 100 + ${decimals}")
    set(second ${min})
  elseif(kind STREQUAL "range")
    # A-B, both code points within the bounds, A not above B.
    if(NOT value MATCHES "^([^-]+)-([^-]+)$")
      return()
    endif()
    set(last_text "${CMAKE_MATCH_2}")
    _talvorin_code_point("${CMAKE_MATCH_1}" first)
    _talvorin_code_point("${last_text}" second)
    if(first EQUAL -1 OR second EQUAL -1 OR second GREATER max OR first GREATER second)
      return()
    endif()
  elseif(kind MATCHES "^(size|pair)$")
    set(separator "[xX]")
    if(kind STREQUAL "pair")
      set(separator ",")
      set(second_max ${max})
    endif()
    if(NOT value MATCHES "^([0-9]+)${separator}([0-9]+)$")
      return()
    endif()
    _talvorin_whole_number(${CMAKE_MATCH_1} first)
    _talvorin_whole_number(${CMAKE_MATCH_2} second)
    if(second LESS min OR second GREATER second_max OR (kind STREQUAL "pair" AND NOT first LESS second))
      return()
    endif()
  else()
    return()
  endif()
  if(first GREATER_EQUAL min AND first LESS_EQUAL max)
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Fails, saying what <caller>'s <keyword> wants, unless the command takes
# <value> for it.
function(_talvorin_check_option caller prefix keyword value)
  _talvorin_takes(${prefix} ${keyword} "${value}" taken)
  if(NOT taken)
    # The leading blank keeps CMake from rewrapping the line.
    message(FATAL_ERROR " ${caller}: ${keyword} ${value} is not ${${prefix}_${keyword}_wanted}")
  endif()
endfunction()

# What every talvorin_add_* call checks first: each keyword given has a
# value, and the target exists.
function(_talvorin_check_call caller target missing_values)
  if(missing_values)
    message(FATAL_ERROR "${caller}: ${missing_values} needs a value")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "${caller}: there is no target ${target}")
  endif()
endfunction()

# Each file as an absolute path that exists or that the build makes; for
# one that does not, "<refusal><file> does not exist".
function(_talvorin_inputs refusal result)
  set(absolute)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    get_source_file_property(generated ${file} GENERATED)
    if(NOT EXISTS ${file} AND NOT generated)
      message(FATAL_ERROR "${refusal}${file} does not exist")
    endif()
    list(APPEND absolute ${file})
  endforeach()
  set(${result} ${absolute} PARENT_SCOPE)
endfunction()
