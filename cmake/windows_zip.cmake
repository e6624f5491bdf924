# The Windows zip, talvorin-VERSION-windows.zip: the three programs, the
# page built by the web preset, the manual pages as HTML and both READMEs,
# unpacked into one folder with nothing to install.
set(TALVORIN_PAGE "" CACHE FILEPATH "The page talvorin.html built by the web preset, for the Windows zip")
find_program(MANDOC mandoc REQUIRED)

set(windows_zip ${PROJECT_BINARY_DIR}/talvorin-${PROJECT_VERSION}-windows.zip)
set(manual_sources)
foreach(page IN ITEMS talvorin talvorin-prepare talvorin-view)
  list(APPEND manual_sources ${configured_dir}/man/${page}.1 ${configured_dir}/man/ja/${page}.1)
endforeach()

# The page comes from another build folder, which may not be built yet:
# this says so before the zip's rule would stop at a missing file.
add_custom_target(windows_zip_page
  COMMAND ${CMAKE_COMMAND} -DPAGE=${TALVORIN_PAGE} -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_zip.cmake
  VERBATIM)
add_custom_command(
  OUTPUT ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${TALVORIN_PAGE} -DZIP=${windows_zip} -DMANDOC=${MANDOC}
          -DSTAGE=${PROJECT_BINARY_DIR}/windows_zip -DSOURCE=${PROJECT_SOURCE_DIR}
          -DMANUALS=${configured_dir}/man -DPROGRAMS=$<TARGET_FILE_DIR:talvorin>
          -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_zip.cmake
  DEPENDS talvorin talvorin-prepare talvorin-view ${TALVORIN_PAGE} ${manual_sources} README.md README.ja.md
          cmake/make_windows_zip.cmake
  COMMENT "Packing talvorin-${PROJECT_VERSION}-windows.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${windows_zip})
add_dependencies(windows_zip windows_zip_page)
