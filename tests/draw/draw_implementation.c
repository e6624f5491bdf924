/* The drawing code under test, compiled as the C it is written in. */
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
