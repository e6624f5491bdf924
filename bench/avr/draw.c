/* The drawing code of the speed benchmark, reading images and fonts from
   flash. */
#include <avr/pgmspace.h>
#define TALVORIN_READ_BYTE(address) pgm_read_byte(address)
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
