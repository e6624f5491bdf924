# find_package(talvorin): the converter as the imported command
# talvorin::talvorin, the preparation command as talvorin::prepare (where it
# was built), talvorin_add_image() to prepare and convert pictures while a
# project builds, and talvorin::draw, the drawing header for firmware.
include(${CMAKE_CURRENT_LIST_DIR}/talvorinTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TalvorinAddImage.cmake)
