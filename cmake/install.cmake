# Installation: the three commands, their manual pages and a CMake package
# (find_package(talvorin)) whose talvorin_add_image() prepares and converts
# pictures while a project builds; and the Debian package (cpack -G DEB) of
# all of it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(talvorin_package_dir ${CMAKE_INSTALL_DATADIR}/cmake/talvorin)

install(TARGETS talvorin EXPORT talvorinTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS talvorin-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Linked to Debian's picture decoders, which dpkg-shlibdeps turns into the
# package's dependencies; talvorin::prepare in the CMake package.
if(TARGET talvorin-prepare)
  set_target_properties(talvorin-prepare PROPERTIES EXPORT_NAME prepare)
  install(TARGETS talvorin-prepare EXPORT talvorinTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# talvorin-font, linked to Debian's FreeType; Linux only. talvorin::font in
# the CMake package, which talvorin_add_font() runs.
if(TARGET talvorin-font)
  set_target_properties(talvorin-font PROPERTIES EXPORT_NAME font)
  install(TARGETS talvorin-font EXPORT talvorinTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The drawing header, as talvorin::draw in the CMake package.
set_target_properties(talvorin_draw PROPERTIES EXPORT_NAME draw)
install(TARGETS talvorin_draw EXPORT talvorinTargets)
install(FILES draw/talvorin_draw.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Manual pages and the changelog carry the release version of project()
# where their sources say @PROJECT_VERSION@, and go in compressed, as Debian
# wants them; gzip -n leaves out the time, so the same sources give the same
# bytes.
find_program(GZIP gzip REQUIRED)
set(configured_dir ${CMAKE_CURRENT_BINARY_DIR}/configured)
set(compressed_dir ${CMAKE_CURRENT_BINARY_DIR}/compressed)
set(compressed_files)
# Each source, then where its compressed copy lies in compressed_dir.
foreach(source_and_copy IN ITEMS
    "man/talvorin.1;man1/talvorin.1" "man/talvorin-view.1;man1/talvorin-view.1"
    "man/talvorin-prepare.1;man1/talvorin-prepare.1" "man/ja/talvorin.1;ja/man1/talvorin.1"
    "man/ja/talvorin-view.1;ja/man1/talvorin-view.1" "man/ja/talvorin-prepare.1;ja/man1/talvorin-prepare.1"
    "man/talvorin-font.1;man1/talvorin-font.1" "man/ja/talvorin-font.1;ja/man1/talvorin-font.1"
    "packaging/changelog;doc/changelog")
  list(GET source_and_copy 0 source)
  list(GET source_and_copy 1 copy)
  configure_file(${source} ${configured_dir}/${source} @ONLY)
  add_custom_command(
    OUTPUT ${compressed_dir}/${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${configured_dir}/${source} ${compressed_dir}/${copy}
    COMMAND ${GZIP} -9nf ${compressed_dir}/${copy}
    DEPENDS ${configured_dir}/${source}
    VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${copy}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})
install(FILES ${compressed_dir}/man1/talvorin.1.gz ${compressed_dir}/man1/talvorin-view.1.gz
  ${compressed_dir}/man1/talvorin-prepare.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/ja/man1/talvorin.1.gz ${compressed_dir}/ja/man1/talvorin-view.1.gz
  ${compressed_dir}/ja/man1/talvorin-prepare.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
if(TARGET talvorin-font)
  install(FILES ${compressed_dir}/man1/talvorin-font.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed_dir}/ja/man1/talvorin-font.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endif()
install(FILES ${compressed_dir}/doc/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME talvorin)

install(EXPORT talvorinTargets NAMESPACE talvorin:: DESTINATION ${talvorin_package_dir})
# Firmware is often cross-built for another word size; the package only
# runs a host command, so any architecture may use it.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/talvorinConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
# talvorin-prepare's options as this build's option table has them; a
# cross-build cannot run the program that writes them and takes the copy
# that a test keeps equal to them.
set(option_rules cmake/package/TalvorinPrepareOptions.cmake)
if(TARGET talvorin_option_rules_file)
  set(option_rules ${PROJECT_BINARY_DIR}/package/TalvorinPrepareOptions.cmake)
endif()
# talvorin-font's likewise.
set(font_option_rules cmake/package/TalvorinFontOptions.cmake)
if(TARGET talvorin_font_option_rules_file)
  set(font_option_rules ${PROJECT_BINARY_DIR}/package/TalvorinFontOptions.cmake)
endif()
install(FILES
  cmake/package/talvorinConfig.cmake
  cmake/package/TalvorinAddImage.cmake
  cmake/package/TalvorinAddAnimation.cmake
  cmake/package/talvorin_option_checks.cmake
  ${option_rules}
  cmake/package/TalvorinAddFont.cmake
  ${font_option_rules}
  cmake/package/talvorin_convert.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/talvorinConfigVersion.cmake
  DESTINATION ${talvorin_package_dir})

set(CPACK_PACKAGE_CONTACT "talvorin developers <talvorin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert one-bit BMP images into C byte lists (MMP layout)")
set(CPACK_PACKAGE_DESCRIPTION [[
talvorin turns a two-colour BMP of up to 320 x 240 pixels into
comma-separated byte values that a C file can include, in the MMP layout
of monochrome LCD and OLED drivers. talvorin-prepare makes such a BMP
from a PNG, JPEG, GIF, WebP or BMP picture: scaled to the panel,
thresholded or dithered. talvorin-view shows a converted file, or what
talvorin makes of a BMP, in the terminal or writes it as a PBM image.
talvorin-font makes font tables in the same layout from BDF, PCF,
TrueType and OpenType fonts, cut to the characters a firmware uses.
A CMake package converts images while a project builds.]])
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
