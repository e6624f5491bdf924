/* The drawing code of the Arduino library. On AVR the images lie in flash
   (PROGMEM), so they are read with pgm_read_byte. */
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define TALVORIN_READ_BYTE(address) pgm_read_byte(address)
#endif
/* The Arduino IDE links with --gc-sections: talvorin_font_check costs
   flash only in a sketch that calls it. */
#define TALVORIN_FONT_CHECK
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
