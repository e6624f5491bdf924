// The firmware's drawing code, compiled once for the host's tools with the
// font-table check: talvorin-view draws text with it, so that the terminal
// shows what the panel will, and checks each table it reads; talvorin-font
// checks each table it writes.
#define TALVORIN_FONT_CHECK
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
