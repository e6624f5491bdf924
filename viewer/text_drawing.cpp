// The firmware's drawing code, which the viewer draws text with, so that
// the terminal shows what the panel will.
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
