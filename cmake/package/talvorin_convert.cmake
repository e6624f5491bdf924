# The build step of talvorin_add_image(): converts INPUT into OUTPUT with the
# command TALVORIN and the list SWITCHES.
#
# talvorin writes next to its input, so it works on a copy in a folder of its
# own, and OUTPUT appears only once it is complete: an interrupted run leaves
# nothing that would look up to date.
cmake_path(GET INPUT FILENAME input_name)
set(work ${OUTPUT}.work)
file(REMOVE_RECURSE ${work} ${OUTPUT})
file(MAKE_DIRECTORY ${work})
file(COPY_FILE ${INPUT} ${work}/${input_name} RESULT copy_result)
if(NOT copy_result STREQUAL "0")
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "talvorin: cannot read ${INPUT}: ${copy_result}")
endif()

execute_process(
  COMMAND ${TALVORIN} ${input_name} ${SWITCHES}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE console
  ERROR_VARIABLE console
  RESULT_VARIABLE status)
if(status STREQUAL "0")
  # talvorin names it after the input; OUTPUT may have a name of its own.
  cmake_path(GET INPUT STEM LAST_ONLY input_stem)
  file(RENAME ${work}/${input_stem}.c ${OUTPUT})
endif()
file(REMOVE_RECURSE ${work})
if(status STREQUAL "0")
  return()
endif()

string(REPLACE "\r" "" console "${console}")
string(STRIP "${console}" console)
# Indented, the text is shown as it is instead of being rewrapped.
string(REPLACE "\n" "\n    " console "    ${console}")
list(JOIN SWITCHES " " shown)
if(status STREQUAL "2")
  set(outcome "talvorin refused the switches \"${shown}\" and converted nothing")
else()
  set(outcome "talvorin failed (exit status ${status})")
endif()
message(FATAL_ERROR "  ${INPUT}: ${outcome}:\n${console}")
