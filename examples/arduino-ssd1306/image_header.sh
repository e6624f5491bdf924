#!/bin/sh
# Wraps the values of a talvorin .c file into a header that keeps the image
# in flash, to be saved beside the sketch; a .c file there would be compiled
# on its own, and talvorin's .c is no C file by itself.
# Usage: image_header.sh IMAGE.c HEADER.h
set -e
{
  echo '#include <avr/pgmspace.h>'
  echo 'static const unsigned char image[] PROGMEM = {'
  cat "$1"
  echo '};'
} >"$2"
