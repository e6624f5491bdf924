# talvorin_add_animation(<target> <picture>... [DELAY ms] [OUTPUT_NAME stem]
#                        [SIZE WxH] [SCALE ...] ... [BACKGROUND white|black])
#
# Makes an animation header with talvorin-prepare --animation when <target>
# is built, and again whenever a picture, the options or talvorin-prepare
# change: every frame of one animated GIF, APNG or WebP, or each of several
# pictures as one frame, shown DELAY ms (100 by default). The keywords
# after DELAY are talvorin-prepare's options as talvorin_add_image takes
# them, and act on every frame.
#
# The header is named like the first picture with the extension .h
# (spinner.gif gives spinner.h), or OUTPUT_NAME with .h, and lies in a
# folder of the build tree on the target's include path. It declares the
# table spinner with SPINNER_WIDTH, SPINNER_HEIGHT and SPINNER_FRAMES, in
# flash on AVR and under SDCC, for talvorin_anim_start and
# talvorin_anim_next:
#
#   #include "spinner.h"
#
# A value talvorin-prepare would refuse fails at configure time, and a
# step that fails fails the build with talvorin-prepare's message.

function(talvorin_add_animation target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "${_talvorin_prepare_switches}"
                        "DELAY;OUTPUT_NAME;${_talvorin_prepare_values}" "")
  _talvorin_check_call(talvorin_add_animation ${target} "${arg_KEYWORDS_MISSING_VALUES}")
  if(NOT TARGET talvorin::prepare)
    message(FATAL_ERROR "talvorin_add_animation: needs talvorin-prepare, which this talvorin package lacks")
  endif()
  _talvorin_inputs("talvorin_add_animation: " pictures ${arg_UNPARSED_ARGUMENTS})
  if(NOT pictures)
    message(FATAL_ERROR "talvorin_add_animation: no picture given")
  endif()

  _talvorin_preparation(talvorin_add_animation preparation)
  if(DEFINED arg_DELAY)
    if(NOT arg_DELAY MATCHES "^[0-9]+$" OR arg_DELAY LESS 1 OR arg_DELAY GREATER 65535)
      message(FATAL_ERROR " talvorin_add_animation: DELAY ${arg_DELAY} is not a number of milliseconds from 1 to 65535")
    endif()
    list(APPEND preparation --delay ${arg_DELAY})
  endif()

  list(GET pictures 0 first)
  _talvorin_output_stem(talvorin_add_animation ${target} ${first} .h stem)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/talvorin/${target})
  set(output ${folder}/${stem}.h)
  # Make does not notice a changed command, but it does notice this file.
  file(CONFIGURE OUTPUT ${output}.switches CONTENT "${preparation}\n${pictures}\n")

  add_custom_command(
    OUTPUT ${output}
    COMMAND talvorin::prepare --animation ${pictures} ${preparation} -o ${output}
    DEPENDS ${pictures} ${output}.switches talvorin::prepare
    COMMENT "talvorin: preparing the animation ${stem}.h"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
