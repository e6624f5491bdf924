# find_package(talvorin): the converter as the imported command
# talvorin::talvorin, the preparation command as talvorin::prepare and the
# font command as talvorin::font (where they were built), talvorin_add_image()
# to prepare and convert pictures while a project builds,
# talvorin_add_animation() to make animation headers, talvorin_add_font()
# to make font headers from the firmware's own strings, and talvorin::draw,
# the drawing header for firmware.
include(${CMAKE_CURRENT_LIST_DIR}/talvorinTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinAddImage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinAddAnimation.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinAddFont.cmake)
