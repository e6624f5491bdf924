# talvorin_add_font(<target> <name> FONT <font>... SIZE <px>
#                   [CHARS_FROM <file>... [MACRO <macro>...]] [CHARS <text>]
#                   [RANGE <a-b>...] [STRICT])
#
# Makes the font header <name>.h with talvorin-font when <target> is built,
# and again whenever a font, a CHARS_FROM file, the options or talvorin-font
# change: a string added to the firmware's sources brings its characters in.
# FONT, SIZE, CHARS_FROM, MACRO, CHARS, RANGE and STRICT are talvorin-font's
# fonts, --size, --chars-from, --macro, --chars, --range and --strict: with
# MACRO, only the string literals inside <macro>(...) in the CHARS_FROM
# sources count, so that each font takes just its own strings. <name> is its --name,
# the name of the table in C. Without CHARS_FROM, CHARS and RANGE the font
# holds printable ASCII. A value that talvorin-font would refuse fails at
# configure time.
#
# The header lies in a folder of the build tree on the target's include
# path, so a source file of the target takes it in with
#
#   #include "<name>.h"
#
# Call it in the CMakeLists.txt that creates the target. A step that fails
# fails the build with talvorin-font's message, and leaves no header behind.

include(${CMAKE_CURRENT_LIST_DIR}/talvorin_option_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinFontOptions.cmake)

function(talvorin_add_font target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "STRICT" "SIZE;CHARS" "FONT;CHARS_FROM;MACRO;RANGE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "talvorin_add_font: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  _talvorin_check_call(talvorin_add_font ${target} "${arg_KEYWORDS_MISSING_VALUES}")
  if(NOT TARGET talvorin::font)
    message(FATAL_ERROR "talvorin_add_font: this talvorin package lacks talvorin-font")
  endif()
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    # The leading blank keeps CMake from rewrapping the line.
    message(FATAL_ERROR " talvorin_add_font: name ${name} is not a C identifier (such as misaki8)")
  endif()
  foreach(keyword FONT SIZE)
    if(NOT DEFINED arg_${keyword})
      message(FATAL_ERROR "talvorin_add_font: ${keyword} is missing")
    endif()
  endforeach()
  foreach(keyword IN LISTS _talvorin_font_values)
    foreach(value IN LISTS arg_${keyword})
      _talvorin_check_option(talvorin_add_font _talvorin_font ${keyword} "${value}")
    endforeach()
  endforeach()
  foreach(macro IN LISTS arg_MACRO)
    if(NOT macro MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR " talvorin_add_font: MACRO ${macro} is not a C identifier (such as JA)")
    endif()
  endforeach()
  if(DEFINED arg_MACRO AND NOT DEFINED arg_CHARS_FROM)
    message(FATAL_ERROR " talvorin_add_font: MACRO takes literals from CHARS_FROM sources, and none is given")
  endif()
  # The leading blank keeps CMake from rewrapping the line.
  _talvorin_inputs(" talvorin_add_font: FONT " fonts ${arg_FONT})
  _talvorin_inputs(" talvorin_add_font: CHARS_FROM " sources ${arg_CHARS_FROM})

  # Two fonts of one target named alike would write one header.
  string(TOLOWER "${name}" key)
  get_property(earlier TARGET ${target} PROPERTY _TALVORIN_FONT_${key})
  if(earlier)
    message(FATAL_ERROR "talvorin_add_font: target ${target} has a font named ${earlier} already")
  endif()
  set_property(TARGET ${target} PROPERTY _TALVORIN_FONT_${key} ${name})

  set(options --size ${arg_SIZE} --name ${name})
  foreach(source IN LISTS sources)
    list(APPEND options --chars-from ${source})
  endforeach()
  foreach(macro IN LISTS arg_MACRO)
    list(APPEND options --macro ${macro})
  endforeach()
  if(DEFINED arg_CHARS)
    list(APPEND options --chars "${arg_CHARS}")
  endif()
  foreach(range IN LISTS arg_RANGE)
    list(APPEND options --range ${range})
  endforeach()
  if(arg_STRICT)
    list(APPEND options --strict)
  endif()

  set(folder ${CMAKE_CURRENT_BINARY_DIR}/talvorin/${target})
  set(output ${folder}/${name}.h)
  # Make does not notice a changed command, but it does notice this file,
  # which is rewritten only when the options change.
  file(CONFIGURE OUTPUT ${output}.options CONTENT "${fonts}\n${options}\n")
  add_custom_command(
    OUTPUT ${output}
    COMMAND talvorin::font ${fonts} ${options} -o ${output}
    DEPENDS ${fonts} ${sources} ${output}.options talvorin::font
    COMMENT "talvorin-font: making ${name}.h"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
