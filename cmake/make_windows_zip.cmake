# Packs the Windows zip (see windows_zip.cmake). With PAGE alone, only
# checks that the page has been built.
# Inputs: PAGE, ZIP, MANDOC, STAGE (a scratch folder), SOURCE, MANUALS (the
# configured man/ folder) and PROGRAMS (the folder of the .exe files).
cmake_policy(VERSION 3.25)

if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "The Windows zip holds the page, but TALVORIN_PAGE (\"${PAGE}\") names no file: "
                      "build it with 'cmake --preset web && cmake --build --preset web' first.")
endif()
if(NOT DEFINED ZIP)
  return()
endif()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/manual/ja")
set(programs "${PROGRAMS}/talvorin.exe" "${PROGRAMS}/talvorin-prepare.exe" "${PROGRAMS}/talvorin-view.exe")
file(COPY ${programs} "${PAGE}" "${SOURCE}/README.md" "${SOURCE}/README.ja.md" DESTINATION "${STAGE}")
foreach(page IN ITEMS talvorin talvorin-prepare talvorin-view)
  foreach(language_folder IN ITEMS "" "ja/")
    execute_process(
      COMMAND "${MANDOC}" -Kutf-8 -Thtml "${MANUALS}/${language_folder}${page}.1"
      OUTPUT_FILE "${STAGE}/manual/${language_folder}${page}.html"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "mandoc could not turn ${language_folder}${page}.1 into HTML")
    endif()
  endforeach()
endforeach()

# Inside the zip, the files sit at its top: Explorer's "Extract All" and
# Expand-Archive put them straight into the folder chosen.
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip -- ${files}
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
