/* Counts on the Uno (in simavr, with bench/avr_cycles.c) the cycles of a
   16-character line of text against a 128 x 8 image drawn at the same y,
   each in a frame buffer of a 128 x 64 panel. The font, font.h, is a
   talvorin-font table named font; draw.c holds the drawing code, kept out
   of this file so that the marks stay around the calls. Without TEXT only
   the image is drawn, which tells the text code's size. */
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "talvorin_draw.h"

static const unsigned char image[4 + 128] PROGMEM = {128, 0, 8, 0};
static unsigned char frame[128 * 64 / 8];

#ifdef TEXT
#include "font.h"
/* Sixteen characters of the font, 128 pixels of misaki's full width. */
static const char line[] = "今日は晴れで気温は二十三度でした";
#endif

/* Ends the stretch counted since the previous mark. */
#define MARK(number) (GPIOR0 = (number))

int main(void) {
  static const int rows[] = {0, 3};
  unsigned char i;
  for (i = 0; i < 2; ++i) {
    MARK(1);
    talvorin_draw(frame, 128, 64, image, 0, rows[i], TALVORIN_SET);
    MARK(2 + 2 * i);
#ifdef TEXT
    talvorin_text(frame, 128, 64, font, 0, rows[i], line, TALVORIN_SET);
    MARK(3 + 2 * i);
#endif
  }
  MARK(255);
  for (;;) {
  }
}
