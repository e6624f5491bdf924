/* Counts on the Uno (in simavr, with bench/avr_cycles.c) the cycles of
   talvorin_anim_next against talvorin_draw copying a raw 48 x 48 frame, all
   at (40, 3) of a 128 x 64 frame buffer, and plays a 128 x 64 animation
   whose every pixel changes each frame. animations.h comes from
   animation_bench; draw.c holds the drawing code. Without PLAYER only the
   image is drawn, which tells the player's size.

   Marks: 2 ends the copy; 3 ends a 48 x 48 frame, 4 the first frame after
   a start; 5 ends a 128 x 64 frame, followed by 10 + its changed pages and
   100 + its changed columns / 2 (the I2C model's inputs). */
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "animations.h"
#include "talvorin_draw.h"

static unsigned char frame[128 * 64 / 8];

/* Ends the stretch counted since the previous mark. */
#define MARK(number) (GPIOR0 = (number))

#ifdef PLAYER
static const unsigned char *const animations[] = {anim0, anim1, anim2, anim3};

static void play(const unsigned char *table, unsigned int calls, int x, int y, unsigned char first_mark,
                 unsigned char mark, unsigned char report) {
  struct talvorin_anim player;
  unsigned int call;
  talvorin_anim_start(&player, table);
  for (call = 0; call < calls; ++call) {
    MARK(1);
    talvorin_anim_next(&player, frame, 128, 64, x, y);
    MARK(call == 0 ? first_mark : mark);
    if (report) {
      MARK(10 + player.page_count);
      MARK(100 + player.column_count / 2);
    }
  }
}
#endif

int main(void) {
#ifdef PLAYER
  unsigned char i;
#endif
  MARK(1);
  talvorin_draw(frame, 128, 64, raw, 40, 3, TALVORIN_COPY);
  MARK(2);
#ifdef PLAYER
  /* Two loops and the first frame again. */
  for (i = 0; i < 4; ++i) play(animations[i], 2 * ANIM0_FRAMES + 1, 40, 3, 4, 3, 0);
  play(panel, 2 * PANEL_FRAMES + 1, 0, 0, 4, 5, 1);
#endif
  MARK(255);
  for (;;) {
  }
}
