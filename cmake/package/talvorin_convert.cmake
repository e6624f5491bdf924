# The build step of talvorin_add_image(): converts INPUT into OUTPUT with the
# command TALVORIN and the list SWITCHES; when PREPARE names talvorin-prepare,
# that first makes INPUT into a two-colour BMP with the list PREPARATION.
# With LAYOUT, talvorin-prepare writes OUTPUT as a C header in that layout,
# and talvorin does not run.
#
# talvorin writes next to its input, so it works in a folder of its own, and
# OUTPUT appears only once it is complete: an interrupted run leaves nothing
# that would look up to date.
cmake_path(GET INPUT STEM LAST_ONLY input_stem)
set(work ${OUTPUT}.work)
file(REMOVE_RECURSE ${work} ${OUTPUT})
file(MAKE_DIRECTORY ${work})

# Fails the build with what COMMAND wrote, after its exit STATUS; REFUSAL
# tells what a refused command line means.
function(fail command status console refusal)
  file(REMOVE_RECURSE ${work})
  string(REPLACE "\r" "" console "${console}")
  string(STRIP "${console}" console)
  # Indented, the text is shown as it is instead of being rewrapped.
  string(REPLACE "\n" "\n    " console "    ${console}")
  if(status STREQUAL "2")
    set(outcome "${command} refused ${refusal}")
  else()
    set(outcome "${command} failed (exit status ${status})")
  endif()
  message(FATAL_ERROR "  ${INPUT}: ${outcome}:\n${console}")
endfunction()

# Runs talvorin-prepare on INPUT into FILE with the options after it.
function(prepare file)
  execute_process(
    COMMAND ${PREPARE} -o ${file} ${ARGN} -- ${INPUT}
    OUTPUT_VARIABLE console
    ERROR_VARIABLE console
    RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    list(JOIN ARGN " " shown)
    fail(talvorin-prepare "${status}" "${console}" "the options \"${shown}\" and prepared nothing")
  endif()
endfunction()

if(LAYOUT)
  # The array takes its name from the header's.
  cmake_path(GET OUTPUT FILENAME header_name)
  prepare(${work}/${header_name} --layout ${LAYOUT} ${PREPARATION})
  file(RENAME ${work}/${header_name} ${OUTPUT})
  file(REMOVE_RECURSE ${work})
  return()
endif()

if(PREPARE)
  # Named like the input, so that talvorin's messages name it too.
  set(input_name ${input_stem}.bmp)
  prepare(${work}/${input_name} ${PREPARATION})
else()
  cmake_path(GET INPUT FILENAME input_name)
  file(COPY_FILE ${INPUT} ${work}/${input_name} RESULT copy_result)
  if(NOT copy_result STREQUAL "0")
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "talvorin: cannot read ${INPUT}: ${copy_result}")
  endif()
endif()

execute_process(
  COMMAND ${TALVORIN} ${input_name} ${SWITCHES}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE console
  ERROR_VARIABLE console
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  list(JOIN SWITCHES " " shown)
  fail(talvorin "${status}" "${console}" "the switches \"${shown}\" and converted nothing")
endif()
# talvorin names it after the input; OUTPUT may have a name of its own.
file(RENAME ${work}/${input_stem}.c ${OUTPUT})
file(REMOVE_RECURSE ${work})
