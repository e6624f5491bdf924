# A program's messages in English and in Japanese: STEM_en.txt and
# STEM_ja.txt of the calling folder become HEADER_STEM_en.h and
# HEADER_STEM_ja.h in FOLDER, each text in UTF-8 and in CP932, in the
# namespaces English<SUFFIX> and Japanese<SUFFIX>.
find_program(ICONV iconv REQUIRED)
function(talvorin_message_tables stem header_stem folder suffix)
  foreach(language_and_name IN ITEMS "en;English" "ja;Japanese")
    list(GET language_and_name 0 language)
    list(GET language_and_name 1 name)
    add_custom_command(
      OUTPUT ${folder}/${header_stem}_${language}.h
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -DTEXTS=${CMAKE_CURRENT_SOURCE_DIR}/${stem}_${language}.txt
              -DOUTPUT=${folder}/${header_stem}_${language}.h -DICONV=${ICONV}
              -DNAMESPACE=${name}${suffix} -P ${PROJECT_SOURCE_DIR}/cmake/make_texts.cmake
      DEPENDS ${stem}_${language}.txt ${PROJECT_SOURCE_DIR}/cmake/make_texts.cmake
      COMMENT "Making the ${name} texts ${header_stem}_${language}.h")
  endforeach()
endfunction()
