/* talvorin_draw.h: draws images in the MMP layout that talvorin writes, and
   text in the fonts that talvorin-font writes, into the frame buffer of a
   monochrome panel whose memory is organised in pages (SSD1306, SH1106,
   ST7565 and the like): one byte per column and page, eight rows to a byte,
   bit 0 on top.

   C89 or later, no allocation, no standard library. Include this header
   wherever the functions are called, and in exactly one source file define
   TALVORIN_DRAW_IMPLEMENTATION before including it, to compile the code.

   Images and fonts kept in flash: define TALVORIN_READ_BYTE(address) before
   the implementation, for example as pgm_read_byte(address) on AVR. Without
   it they are read like any array. Strings are always read from RAM.

   Define TALVORIN_NO_TEXT before the implementation to leave the text code
   out where the linker cannot drop it unused (SDCC), or where its
   variables do not fit (an 8051's internal RAM in SDCC's small model);
   TALVORIN_NO_ANIM does the same for the animation player.

   Define TALVORIN_FONT_CHECK before the implementation to compile
   talvorin_font_check too, for a program that draws font tables it did not
   make itself. It is a function of its own, so that a firmware that leaves
   it out pays nothing for it, whatever its linker drops. */
#ifndef TALVORIN_DRAW_H
#define TALVORIN_DRAW_H

#ifdef __cplusplus
extern "C" {
#endif

/* What a lit image pixel does to the frame buffer; copy also darkens the
   rectangle's unlit pixels (for text: each character's cell, its advance
   wide and the line height tall). */
enum talvorin_mode {
  TALVORIN_SET,    /* frame |= image */
  TALVORIN_CLEAR,  /* frame &= ~image */
  TALVORIN_INVERT, /* frame ^= image */
  TALVORIN_COPY    /* frame = image, inside the image's rectangle */
};

/* The size in pixels from the image's 4-byte header. */
unsigned int talvorin_width(const unsigned char *image);
unsigned int talvorin_height(const unsigned char *image);

/* Draws the image with its top left corner at (x, y) of a frame buffer of
   frame_width x frame_height pixels, ceil(frame_height / 8) pages of
   frame_width bytes. Whatever lies outside the frame buffer is left out. */
void talvorin_draw(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                   const unsigned char *image, int x, int y, enum talvorin_mode mode);

/* Draws a NUL-terminated UTF-8 string in a font table made by talvorin-font,
   left to right, with the top of its line box at (x, y), clipped like an
   image. "\n" starts a new line at x, one line height down. A character the
   font lacks is drawn as a hollow box, and so is each stretch of bytes that
   is not UTF-8 (one box for each maximal invalid subpart, as U+FFFD replaces
   them) unless the font has U+FFFD. Returns the pen's x after the last
   character; a font of another table version draws nothing. */
int talvorin_text(unsigned char *frame, unsigned int frame_width, unsigned int frame_height, const unsigned char *font,
                  int x, int y, const char *utf8, enum talvorin_mode mode);

/* The width in pixels that talvorin_text's pen moves over the string's
   widest line. */
unsigned int talvorin_text_width(const unsigned char *font, const char *utf8);

/* What talvorin_font_check finds wrong with a font table. */
enum talvorin_font_fault {
  TALVORIN_FONT_SOUND,       /* nothing: talvorin_text draws it safely */
  TALVORIN_FONT_CUT_SHORT,   /* shorter than its 12-byte header */
  TALVORIN_FONT_VERSION,     /* a version other than 1 */
  TALVORIN_FONT_ENTRY_SIZE,  /* glyph entries of other than 2 or 3 bytes */
  TALVORIN_FONT_OUTSIDE,     /* a section, block or bitmap past the end, or an offset before the blocks */
  TALVORIN_FONT_PLANES,      /* plane records out of order, or their blocks not the table's blocks */
  TALVORIN_FONT_ORDER,       /* code points out of order or leaving their plane, or a block without glyphs */
  TALVORIN_FONT_DIRECTORY,   /* a page-directory entry that is not the page's first block */
  TALVORIN_FONT_GLYPH_CLASS, /* a glyph naming a class or an alias the table lacks */
  TALVORIN_FONT_ALIAS_CLASS, /* an alias naming a class the table lacks */
  TALVORIN_FONT_LINE_BOX,    /* the ascent or a class's ink outside the line box */
  TALVORIN_FONT_INK          /* ink in a bitmap's last band below the glyph's height */
};

/* Checks a font table of size bytes before talvorin_text or
   talvorin_text_width draws it: everything they read lies inside the table
   and everything they draw inside the glyph's box, as a table that
   talvorin-font made. Reads nothing past size bytes. Compiled only with
   TALVORIN_FONT_CHECK. */
enum talvorin_font_fault talvorin_font_check(const unsigned char *table, unsigned long size);

/* Plays an animation table (docs/animation-format.md) frame by frame. The
   player owns the animation's rectangle in the frame buffer: each frame is
   drawn as the change from the one before, so between calls the rectangle
   must still hold what the player drew, at the same x and y in the same
   frame buffer. After anything else drew over it, or to move it, start
   again. */
struct talvorin_anim {
  const unsigned char *table, *next, *restart;
  /* The frame buffer's bytes that the last call changed, or a few more:
     column_count columns from first_column in page_count pages from
     first_page; none when column_count or page_count is 0. */
  unsigned int first_column, column_count, first_page, page_count;
};

/* Makes the next call draw the table's first frame whole. */
void talvorin_anim_start(struct talvorin_anim *anim, const unsigned char *table);

/* Draws the next frame with the animation's top left corner at (x, y),
   clipped like an image (on frame buffers up to 16383 pixels wide and
   tall), the first again after the last, and returns how many milliseconds
   it is shown. A table of another version draws nothing and returns 0.
   Whatever the table holds, nothing outside the frame buffer is written. */
unsigned int talvorin_anim_next(struct talvorin_anim *anim, unsigned char *frame, unsigned int frame_width,
                                unsigned int frame_height, int x, int y);

#ifdef __cplusplus
}
#endif

#endif

#ifdef TALVORIN_DRAW_IMPLEMENTATION
#ifndef TALVORIN_DRAW_IMPLEMENTED
#define TALVORIN_DRAW_IMPLEMENTED

#ifndef TALVORIN_READ_BYTE
#define TALVORIN_READ_BYTE(address) (*(address))
#endif

/* A mode as two masks over the bits that a frame byte gets lit: they are
   set where set_mask holds, then toggled where toggle_mask holds. Copy
   lights like set, on rows cleared first. */
#define TALVORIN_SET_MASK(mode) ((unsigned char)((mode) == TALVORIN_INVERT ? 0 : 0xFF))
#define TALVORIN_TOGGLE_MASK(mode) ((unsigned char)((mode) == TALVORIN_CLEAR || (mode) == TALVORIN_INVERT ? 0xFF : 0))
#define TALVORIN_APPLY(byte, bits, set_mask, toggle_mask) \
  ((unsigned char)(((byte) | ((bits) & (set_mask))) ^ ((bits) & (toggle_mask))))

/* Not inside extern "C": the public functions keep the C linkage of their
   declarations above, and the static helpers keep the linkage of the file
   around them, C++ in an Arduino sketch holding this code, where the IDE
   declares every function again before the sketch's first one. So the
   helpers take only types declared above, too. */

unsigned int talvorin_width(const unsigned char *image) {
  return (unsigned int)TALVORIN_READ_BYTE(image) | (unsigned int)TALVORIN_READ_BYTE(image + 1) << 8;
}

unsigned int talvorin_height(const unsigned char *image) {
  return (unsigned int)TALVORIN_READ_BYTE(image + 2) | (unsigned int)TALVORIN_READ_BYTE(image + 3) << 8;
}

/* Kept out of line: inlined into the blitter, avr-gcc 5.4 runs short of
   registers in its column loop, and a 128 x 8 image takes 3 % longer. */
#if defined(__GNUC__)
#define TALVORIN_NOINLINE __attribute__((noinline))
#else
#define TALVORIN_NOINLINE
#endif

/* One axis clipped: the image's first pixel that shows, where it lands in
   the frame, and how many show; 0 when none. Unsigned arithmetic only, so
   no position overflows. */
static TALVORIN_NOINLINE unsigned int talvorin_clip(int position, unsigned int image_size, unsigned int frame_size,
                                                    unsigned int *first_shown, unsigned int *landing) {
  unsigned int shown;
  if (position < 0) {
    *first_shown = 0u - (unsigned int)position;
    *landing = 0;
    if (*first_shown >= image_size) return 0;
    shown = image_size - *first_shown;
    return shown < frame_size ? shown : frame_size;
  }
  *first_shown = 0;
  *landing = (unsigned int)position;
  if (*landing >= frame_size) return 0;
  shown = frame_size - *landing;
  return image_size < shown ? image_size : shown;
}

/* Draws width x height pixels in the MMP band layout with their top left
   corner at (x, y): an image's pixels, or a glyph's. */
static void talvorin_blit(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                          const unsigned char *pixels, unsigned int width, unsigned int height, int x, int y,
                          enum talvorin_mode mode) {
  unsigned int first_column, left, columns, first_row, top, rows;
  unsigned int bottom, page, last_page;
  unsigned char *target; /* the frame's bytes of a page, from the image's left edge */
  unsigned char set_mask = TALVORIN_SET_MASK(mode), toggle_mask = TALVORIN_TOGGLE_MASK(mode);

  columns = talvorin_clip(x, width, frame_width, &first_column, &left);
  rows = talvorin_clip(y, height, frame_height, &first_row, &top);
  if (columns == 0 || rows == 0) return;
  bottom = top + rows; /* one past the last frame row drawn */
  last_page = (bottom - 1) >> 3;

  for (page = top >> 3; page <= last_page; ++page) {
    unsigned int page_top = page << 3, column;
    /* The page's rows that the image covers. */
    unsigned char mask = 0xFF, keep, page_set, page_toggle;
    /* Image rows of this page's top row: band and bit, or the number of
       frame rows above the image's first shown row. */
    unsigned int source_row, band, shift = 0, rows_above = 0;
    const unsigned char *upper, *lower;
    if (page_top < top) {
      rows_above = top - page_top;
      mask = (unsigned char)(mask << rows_above);
      source_row = first_row;
    } else {
      source_row = first_row + (page_top - top);
    }
    if (bottom - page_top < 8) mask &= (unsigned char)(0xFF >> (8 - (bottom - page_top)));
    band = source_row >> 3;
    if (rows_above == 0) shift = source_row & 7;
    upper = pixels + band * width + first_column;
    /* The next band holds the page's lower rows when the bands and pages are
       not aligned; past the image's last band it is not read. */
    lower = shift != 0 && (band + 1) * 8 < height ? upper + width : 0;
    target = frame + page * frame_width + left;
    /* The masks narrowed to the rows drawn, and the rows that copy clears. */
    page_set = set_mask & mask;
    page_toggle = toggle_mask & mask;
    keep = mode == TALVORIN_COPY ? (unsigned char)~mask : 0xFF;

    for (column = 0; column < columns; ++column) {
      unsigned char bits;
      if (rows_above != 0) {
        bits = (unsigned char)(TALVORIN_READ_BYTE(upper + column) << rows_above);
      } else {
        bits = (unsigned char)(TALVORIN_READ_BYTE(upper + column) >> shift);
        if (lower != 0) bits |= (unsigned char)(TALVORIN_READ_BYTE(lower + column) << (8 - shift));
      }
      target[column] = TALVORIN_APPLY(target[column] & keep, bits, page_set, page_toggle);
    }
  }
}

void talvorin_draw(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                   const unsigned char *image, int x, int y, enum talvorin_mode mode) {
  talvorin_blit(frame, frame_width, frame_height, image + 4, talvorin_width(image), talvorin_height(image), x, y, mode);
}

#ifndef TALVORIN_NO_TEXT
/* Draws a rectangle as if its pixels were lit (only its edge, for an
   outline) with a mode's masks, one pixel at a time: it
   serves missing characters and copy's cells only. Positions wrap round as
   unsigned numbers, so those left of or above the frame fall outside it. */
static void talvorin_fill(unsigned char *frame, unsigned int frame_width, unsigned int frame_height, int x, int y,
                          unsigned int width, unsigned int height, unsigned char set_mask, unsigned char toggle_mask,
                          int outline) {
  unsigned int column, row;
  for (row = 0; row < height; ++row) {
    unsigned int frame_y = (unsigned int)y + row, frame_x = (unsigned int)x;
    unsigned char bit = (unsigned char)(1u << (frame_y & 7)), *target = frame + (frame_y >> 3) * frame_width;
    /* An outline's rows between its top and bottom have their two ends only. */
    unsigned int step = outline && row != 0 && row != height - 1 && width > 1 ? width - 1 : 1;
    if (frame_y >= frame_height) continue;
    for (column = 0; column < width; column += step, frame_x += step) {
      if (frame_x < frame_width) target[frame_x] = TALVORIN_APPLY(target[frame_x], bit, set_mask, toggle_mask);
    }
  }
}

/* The next character of a UTF-8 string, which moves past it: its low 16
   bits, and its plane in *plane (16-bit arithmetic, cheaper on 8-bit MCUs
   than 32-bit). A maximal invalid subpart (a byte that starts no
   character, or a character cut short, overlong, a surrogate or beyond
   U+10FFFF) is one U+FFFD. The byte that ends a subpart is not taken, so a
   NUL always ends the string. */
static unsigned int talvorin_next_character(const unsigned char **text, unsigned char *plane) {
  const unsigned char *at = *text;
  unsigned char lead = *at++, low = 0x80, high = 0xBF, more = 0;
  unsigned int character = lead;
  *plane = 0;
  if (lead >= 0xC2 && lead <= 0xF4) {
    if (lead >= 0xF0) {
      more = 3;
      character = lead & 0x07u;
    } else if (lead >= 0xE0) {
      more = 2;
      character = lead & 0x0Fu;
    } else {
      more = 1;
      character = lead & 0x1Fu;
    }
    /* The second byte's narrower ranges: no overlong forms, surrogates or
       code points beyond U+10FFFF. */
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else if (lead >= 0x80) {
    character = 0xFFFD;
  }
  for (; more != 0; --more) {
    if (*at < low || *at > high) {
      *plane = 0;
      character = 0xFFFD;
      break;
    }
    *plane = (unsigned char)(*plane << 6 | character >> 10);
    /* character << 6 of 16 bits as a byte move and two shifts: avr-gcc 5.4
       makes it a loop of six 16-bit shifts, 30 cycles a byte. */
    character = (unsigned int)((character & 0xFFu) << 8) >> 2 | (character >> 8 & 3u) << 14 | (*at++ & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  *text = at;
  return character;
}

/* The bands of 8 rows that a glyph's height fills, in 8-bit arithmetic:
   as (height + 7) >> 3 avr-gcc 5.4 computes in 16 bits, and the line of
   the text benchmark takes 600 cycles more. */
#define TALVORIN_BANDS(height) ((unsigned char)(((height) >> 3) + (((height)&7) != 0)))

/* A little-endian 16-bit number of a font table. */
#define talvorin_u16(at) ((unsigned int)TALVORIN_READ_BYTE(at) | (unsigned int)TALVORIN_READ_BYTE((at) + 1) << 8)

/* Where a font table's sections start, read once for a string. */
struct talvorin_font {
  const unsigned char *table, *planes, *classes, *aliases, *keys, *offsets, *directory;
  unsigned int plane_count, class_count, block_count;
  unsigned char entry_size;
};

/* The glyph entry's or the alias's class number at "at". */
static unsigned int talvorin_class_number(const struct talvorin_font *font, const unsigned char *at) {
  return font->entry_size == 3 ? talvorin_u16(at) : TALVORIN_READ_BYTE(at);
}

/* The table's byte at the 24-bit offset stored at "at". */
static const unsigned char *talvorin_offset(const struct talvorin_font *font, const unsigned char *at) {
  const unsigned char *place = font->table + talvorin_u16(at);
  unsigned char high = TALVORIN_READ_BYTE(at + 2);
  /* Tables of 64 KB or more; the 32-bit addition is rare. */
  if (high != 0) place += (unsigned long)high << 16;
  return place;
}

/* The metrics of a character's glyph (width, height, left, top, advance)
   and its bitmap, or 0 when the font lacks it: the last block of its plane
   whose first code point is not above it, found by halving among the
   blocks that its page's directory entries leave, then walked. A key's
   high byte is its page. */
static const unsigned char *talvorin_glyph(const struct talvorin_font *font, unsigned char plane, unsigned int low,
                                           const unsigned char **bitmap) {
  unsigned int count = font->plane_count, first, last, entries = 0, half, code, number, last_number = ~0u, size = 0;
  unsigned int class_count = font->class_count;
  const unsigned char *at = font->planes, *keys = font->keys, *pixels, *metrics, *classes = font->classes;
  unsigned char entry_size = font->entry_size, height, first_page, last_page, page = (unsigned char)(low >> 8), glyphs;
  for (;; at += 3) {
    first = talvorin_u16(at + 1);
    last = --count != 0 ? talvorin_u16(at + 4) : font->block_count;
    first_page = TALVORIN_READ_BYTE(keys + 2 * first + 1);
    last_page = TALVORIN_READ_BYTE(keys + 2 * last - 1);
    if (TALVORIN_READ_BYTE(at) == plane) break;
    if (count == 0) return 0;
    entries += (unsigned int)(last_page - first_page) + 1;
  }
  if (page < first_page) return 0;
  if (font->directory != 0) {
    if (page > last_page) {
      first = last - 1;
    } else {
      entries += page - first_page;
      if (font->block_count < 256) {
        at = font->directory + entries;
        half = TALVORIN_READ_BYTE(at);
        if (page != last_page) last = TALVORIN_READ_BYTE(at + 1);
      } else {
        at = font->directory + 2 * entries;
        half = talvorin_u16(at);
        if (page != last_page) last = talvorin_u16(at + 2);
      }
      if (half > first) first = half - 1;
    }
  }
  /* When even the first block's key is above the character, the halving
     stays on it, and the walk below finds the character missing. */
  at = keys + 2 * first;
  for (count = last - first; count > 1;) {
    half = count >> 1;
    if (talvorin_u16(at + 2 * half) <= low) {
      at += 2 * half;
      count -= half;
    } else {
      count = half;
    }
  }
  code = talvorin_u16(at);
  at = talvorin_offset(font, font->offsets + 3 * (unsigned int)((at - keys) >> 1));
  glyphs = TALVORIN_READ_BYTE(at++);
  pixels = at + glyphs * entry_size;
  /* Past the bitmaps of the glyphs before it; an alias has none there. */
  for (;;) {
    code += TALVORIN_READ_BYTE(at);
    if (code >= low) break;
    number = talvorin_class_number(font, at + 1);
    if (number != last_number) {
      last_number = number;
      size = 0;
      if (number < class_count) {
        metrics = classes + 5 * number;
        height = TALVORIN_READ_BYTE(metrics + 1);
        size = (unsigned int)TALVORIN_READ_BYTE(metrics) * TALVORIN_BANDS(height);
      }
    }
    pixels += size;
    if (--glyphs == 0) return 0;
    at += entry_size;
  }
  if (code != low) return 0;
  number = talvorin_class_number(font, at + 1);
  if (number >= class_count) {
    at = font->aliases + (entry_size + 2) * (number - class_count);
    pixels = talvorin_offset(font, at + entry_size - 1);
    number = talvorin_class_number(font, at);
  }
  *bitmap = pixels;
  return classes + 5 * number;
}

/* Draws a glyph whose bands lie wholly inside the frame, from the frame's
   byte of its top left pixel: each column byte of a band is shifted down
   to the frame's rows once, by a multiplication, and split over the page
   it starts in and the next. A glyph's bits below its height are 0, so
   they need no mask; bits that fall in a next page are rows inside the
   frame even when they are not. */
static void talvorin_place(unsigned char *target, unsigned int frame_width, const unsigned char *pixels,
                           unsigned char width, unsigned char bands, unsigned char shift, unsigned char set_mask,
                           unsigned char toggle_mask) {
  unsigned char factor = 1, column;
  /* Built in an 8-bit loop: from (unsigned char)(1u << shift) avr-gcc 5.4
     keeps a 16-bit factor and multiplies three times a column. */
  for (; shift != 0; --shift) factor = (unsigned char)(factor << 1);
  for (; bands != 0; --bands, target += frame_width) {
    unsigned char *upper = target;
    for (column = width; column != 0; --column, ++upper) {
      unsigned int bits = (unsigned int)(unsigned char)TALVORIN_READ_BYTE(pixels) * factor;
      unsigned char high = (unsigned char)(bits >> 8), low = (unsigned char)bits;
      ++pixels;
      *upper = TALVORIN_APPLY(*upper, low, set_mask, toggle_mask);
      if (high != 0) upper[frame_width] = TALVORIN_APPLY(upper[frame_width], high, set_mask, toggle_mask);
    }
  }
}

#define TALVORIN_INT_MAX ((int)(~0u >> 1))

/* position + step, held at the int limits rather than overflowing. */
static int talvorin_move(int position, int step) {
  if (step > 0 && position > TALVORIN_INT_MAX - step) return TALVORIN_INT_MAX;
  if (step < 0 && position < -TALVORIN_INT_MAX - step) return -TALVORIN_INT_MAX;
  return position + step;
}

/* Walks the string as talvorin_text draws it, drawing when frame is not 0
   and else measuring. Returns the pen's x at the end, and, when measuring,
   the widest line's width in *widest. */
static int talvorin_walk(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                         const unsigned char *table, int x, int y, const char *utf8, enum talvorin_mode mode,
                         unsigned int *widest) {
  const unsigned char *text = (const unsigned char *)utf8, *bitmap = 0, *metrics;
  struct talvorin_font font;
  unsigned int line_height, ascent, advance, line_width = 0;
  int pen = x;
  /* Copy clears each character's cell, then draws like set. */
  enum talvorin_mode ink = mode == TALVORIN_COPY ? TALVORIN_SET : mode;
  unsigned char set_mask = TALVORIN_SET_MASK(ink), toggle_mask = TALVORIN_TOGGLE_MASK(ink);
  *widest = 0;
  if (TALVORIN_READ_BYTE(table) != 1) return x;
  line_height = TALVORIN_READ_BYTE(table + 1);
  ascent = TALVORIN_READ_BYTE(table + 2);
  font.table = table;
  font.entry_size = TALVORIN_READ_BYTE(table + 3);
  font.class_count = talvorin_u16(table + 4);
  font.plane_count = talvorin_u16(table + 8);
  font.planes = table + 12;
  font.classes = font.planes + 3 * font.plane_count;
  font.aliases = font.classes + 5 * font.class_count;
  font.keys = font.aliases + (font.entry_size + 2) * talvorin_u16(table + 6);
  font.block_count = talvorin_u16(table + 10);
  font.offsets = font.keys + 2 * font.block_count;
  font.directory = font.block_count >= 32 ? font.offsets + 3 * font.block_count : 0;
  /* A missing character's box: half the line height wide (at least 3
     pixels) and one column apart from the next character, standing on the
     baseline, at least 3 pixels tall. */
  if (ascent < 3) ascent = 3;
  while (*text != 0) {
    unsigned char plane;
    unsigned int character = talvorin_next_character(&text, &plane);
    if (character == '\n' && plane == 0) {
      pen = x;
      line_width = 0;
      y = talvorin_move(y, (int)line_height);
      continue;
    }
    metrics = font.plane_count != 0 ? talvorin_glyph(&font, plane, character, &bitmap) : 0;
    advance = metrics != 0 ? TALVORIN_READ_BYTE(metrics + 4) : line_height / 2 + 1;
    if (metrics == 0 && advance < 4) advance = 4;
    if (frame != 0) {
      if (mode == TALVORIN_COPY) {
        talvorin_fill(frame, frame_width, frame_height, pen, y, advance, line_height, TALVORIN_SET_MASK(TALVORIN_CLEAR),
                      TALVORIN_TOGGLE_MASK(TALVORIN_CLEAR), 0);
      }
      if (metrics != 0) {
        unsigned char width = TALVORIN_READ_BYTE(metrics), height = TALVORIN_READ_BYTE(metrics + 1);
        int left = talvorin_move(pen, (TALVORIN_READ_BYTE(metrics + 2) ^ 0x80) - 0x80),
            top = talvorin_move(y, TALVORIN_READ_BYTE(metrics + 3));
        /* Placed whole bands: the rows below the height that their last
           band holds stay inside the frame too, whatever those bits are. */
        unsigned char bands = TALVORIN_BANDS(height);
        if (left >= 0 && top >= 0 && (unsigned int)left + width <= frame_width &&
            (unsigned int)top + ((unsigned int)bands << 3) <= frame_height) {
          talvorin_place(frame + ((unsigned int)top >> 3) * frame_width + (unsigned int)left, frame_width, bitmap,
                         width, bands, (unsigned char)(top & 7), set_mask, toggle_mask);
        } else {
          talvorin_blit(frame, frame_width, frame_height, bitmap, width, height, left, top, ink);
        }
      } else {
        talvorin_fill(frame, frame_width, frame_height, pen, y, advance - 1, ascent, set_mask, toggle_mask, 1);
      }
    } else {
      line_width = line_width + advance < line_width ? ~0u : line_width + advance;
      if (line_width > *widest) *widest = line_width;
    }
    pen = talvorin_move(pen, (int)advance);
  }
  return pen;
}

int talvorin_text(unsigned char *frame, unsigned int frame_width, unsigned int frame_height, const unsigned char *font,
                  int x, int y, const char *utf8, enum talvorin_mode mode) {
  unsigned int widest;
  return talvorin_walk(frame, frame_width, frame_height, font, x, y, utf8, mode, &widest);
}

unsigned int talvorin_text_width(const unsigned char *font, const char *utf8) {
  unsigned int widest;
  talvorin_walk(0, 0, 0, font, 0, 0, utf8, TALVORIN_SET, &widest);
  return widest;
}
#endif

#ifdef TALVORIN_FONT_CHECK
/* The font-table check. Places are unsigned long offsets, which neither a
   16-bit int nor a table near 16 MB overflows, and each is compared with
   the size before it is read. */

/* The little-endian number of "bytes" bytes at "at". */
static unsigned long talvorin_check_number(const unsigned char *table, unsigned long at, unsigned char bytes) {
  unsigned long value = 0;
  while (bytes != 0) {
    --bytes;
    value = value << 8 | TALVORIN_READ_BYTE(table + at + bytes);
  }
  return value;
}

/* A table's counts and where its sections start; blocks is where the
   block data may start, past the page directory. */
struct talvorin_check {
  const unsigned char *table;
  unsigned long size, class_count, alias_count, plane_count, block_count;
  unsigned long classes, aliases, keys, offsets, directory, blocks;
  unsigned char entry_size, line_height;
};

static unsigned long talvorin_check_key(const struct talvorin_check *check, unsigned long block) {
  return talvorin_check_number(check->table, check->keys + 2 * block, 2);
}

/* A glyph entry's or an alias's class number. */
static unsigned long talvorin_check_class_number(const struct talvorin_check *check, unsigned long at) {
  return talvorin_check_number(check->table, at, (unsigned char)(check->entry_size - 1));
}

/* The blocks of a plane record: first to last, excluded. */
static void talvorin_check_plane(const struct talvorin_check *check, unsigned long plane, unsigned long *first,
                                 unsigned long *last) {
  *first = talvorin_check_number(check->table, 12 + 3 * plane + 1, 2);
  *last =
      plane + 1 < check->plane_count ? talvorin_check_number(check->table, 12 + 3 * plane + 4, 2) : check->block_count;
}

/* A bitmap of the class at "at": inside the table, and no ink below the
   class's height in its last band. *end is the byte after it. */
static enum talvorin_font_fault talvorin_check_bitmap(const struct talvorin_check *check, unsigned long number,
                                                      unsigned long at, unsigned long *end) {
  const unsigned char *metrics = check->table + check->classes + 5 * number;
  unsigned long width = TALVORIN_READ_BYTE(metrics), column;
  unsigned char height = TALVORIN_READ_BYTE(metrics + 1);
  *end = at + width * (unsigned long)((height + 7) / 8);
  if (*end > check->size) return TALVORIN_FONT_OUTSIDE;
  if ((height & 7) == 0) return TALVORIN_FONT_SOUND;
  for (column = *end - width; column < *end; ++column) {
    if ((TALVORIN_READ_BYTE(check->table + column) & (unsigned char)(0xFF << (height & 7))) != 0) {
      return TALVORIN_FONT_INK;
    }
  }
  return TALVORIN_FONT_SOUND;
}

static enum talvorin_font_fault talvorin_check_classes(const struct talvorin_check *check) {
  unsigned long number;
  for (number = 0; number < check->class_count; ++number) {
    const unsigned char *metrics = check->table + check->classes + 5 * number;
    if ((unsigned int)TALVORIN_READ_BYTE(metrics + 3) + TALVORIN_READ_BYTE(metrics + 1) > check->line_height) {
      return TALVORIN_FONT_LINE_BOX;
    }
  }
  return TALVORIN_FONT_SOUND;
}

static enum talvorin_font_fault talvorin_check_aliases(const struct talvorin_check *check) {
  unsigned long alias, at, number, end;
  enum talvorin_font_fault fault;
  for (alias = 0; alias < check->alias_count; ++alias) {
    at = check->aliases + (check->entry_size + 2ul) * alias;
    number = talvorin_check_class_number(check, at);
    if (number >= check->class_count) return TALVORIN_FONT_ALIAS_CLASS;
    at = talvorin_check_number(check->table, at + check->entry_size - 1, 3);
    if (at < check->blocks) return TALVORIN_FONT_OUTSIDE;
    fault = talvorin_check_bitmap(check, number, at, &end);
    if (fault != TALVORIN_FONT_SOUND) return fault;
  }
  return TALVORIN_FONT_SOUND;
}

/* The plane records in increasing order, each with blocks of increasing
   keys, together the table's blocks; then where the blocks may start. */
static enum talvorin_font_fault talvorin_check_planes(struct talvorin_check *check) {
  unsigned long plane, first, last, block, entries = 0, previous = 0;
  if (check->plane_count == 0 && check->block_count != 0) return TALVORIN_FONT_PLANES;
  for (plane = 0; plane < check->plane_count; ++plane) {
    unsigned long number = TALVORIN_READ_BYTE(check->table + 12 + 3 * plane);
    talvorin_check_plane(check, plane, &first, &last);
    if (number > 16 || (plane != 0 && number <= previous) || (plane == 0 && first != 0) || first >= last ||
        last > check->block_count) {
      return TALVORIN_FONT_PLANES;
    }
    previous = number;
    for (block = first + 1; block < last; ++block) {
      if (talvorin_check_key(check, block) <= talvorin_check_key(check, block - 1)) return TALVORIN_FONT_ORDER;
    }
    entries += (talvorin_check_key(check, last - 1) >> 8) - (talvorin_check_key(check, first) >> 8) + 1;
  }
  check->blocks = check->directory;
  if (check->block_count >= 32) check->blocks += entries * (check->block_count < 256 ? 1 : 2);
  return check->blocks > check->size ? TALVORIN_FONT_OUTSIDE : TALVORIN_FONT_SOUND;
}

/* Each page's entry: the plane's first block whose key is in the page or
   after it. */
static enum talvorin_font_fault talvorin_check_directory(const struct talvorin_check *check) {
  unsigned long plane, first, last, block, page, at = check->directory;
  unsigned char entry_size = check->block_count < 256 ? 1 : 2;
  if (check->block_count < 32) return TALVORIN_FONT_SOUND;
  for (plane = 0; plane < check->plane_count; ++plane) {
    talvorin_check_plane(check, plane, &first, &last);
    block = first;
    for (page = talvorin_check_key(check, first) >> 8; page <= talvorin_check_key(check, last - 1) >> 8; ++page) {
      while ((talvorin_check_key(check, block) >> 8) < page) ++block;
      if (talvorin_check_number(check->table, at, entry_size) != block) return TALVORIN_FONT_DIRECTORY;
      at += entry_size;
    }
  }
  return TALVORIN_FONT_SOUND;
}

/* A block's data inside the table, its code points increasing from its key
   and below next_key, its glyphs' classes and bitmaps sound. */
static enum talvorin_font_fault talvorin_check_block(const struct talvorin_check *check, unsigned long block,
                                                     unsigned long next_key) {
  unsigned long at = talvorin_check_number(check->table, check->offsets + 3 * block, 3), bitmap, number;
  unsigned long code = talvorin_check_key(check, block);
  unsigned char glyphs, glyph;
  enum talvorin_font_fault fault;
  if (at < check->blocks || at >= check->size) return TALVORIN_FONT_OUTSIDE;
  glyphs = TALVORIN_READ_BYTE(check->table + at);
  if (glyphs == 0) return TALVORIN_FONT_ORDER;
  bitmap = at + 1 + (unsigned long)glyphs * check->entry_size;
  if (bitmap > check->size) return TALVORIN_FONT_OUTSIDE;
  for (glyph = 0; glyph < glyphs; ++glyph) {
    unsigned long entry = at + 1 + (unsigned long)glyph * check->entry_size;
    unsigned char delta = TALVORIN_READ_BYTE(check->table + entry);
    if ((glyph == 0) != (delta == 0)) return TALVORIN_FONT_ORDER;
    code += delta;
    number = talvorin_check_class_number(check, entry + 1);
    if (number >= check->class_count + check->alias_count) return TALVORIN_FONT_GLYPH_CLASS;
    if (number < check->class_count) {
      fault = talvorin_check_bitmap(check, number, bitmap, &bitmap);
      if (fault != TALVORIN_FONT_SOUND) return fault;
    }
  }
  return code < next_key ? TALVORIN_FONT_SOUND : TALVORIN_FONT_ORDER;
}

/* Every block, each plane's last one within the plane. */
static enum talvorin_font_fault talvorin_check_blocks(const struct talvorin_check *check) {
  unsigned long plane, first, last, block;
  enum talvorin_font_fault fault;
  for (plane = 0; plane < check->plane_count; ++plane) {
    talvorin_check_plane(check, plane, &first, &last);
    for (block = first; block < last; ++block) {
      fault = talvorin_check_block(check, block, block + 1 < last ? talvorin_check_key(check, block + 1) : 0x10000ul);
      if (fault != TALVORIN_FONT_SOUND) return fault;
    }
  }
  return TALVORIN_FONT_SOUND;
}

enum talvorin_font_fault talvorin_font_check(const unsigned char *table, unsigned long size) {
  struct talvorin_check check;
  enum talvorin_font_fault fault;
  if (size < 12) return TALVORIN_FONT_CUT_SHORT;
  if (TALVORIN_READ_BYTE(table) != 1) return TALVORIN_FONT_VERSION;
  check.entry_size = TALVORIN_READ_BYTE(table + 3);
  if (check.entry_size != 2 && check.entry_size != 3) return TALVORIN_FONT_ENTRY_SIZE;
  check.table = table;
  check.size = size;
  check.line_height = TALVORIN_READ_BYTE(table + 1);
  check.class_count = talvorin_check_number(table, 4, 2);
  check.alias_count = talvorin_check_number(table, 6, 2);
  check.plane_count = talvorin_check_number(table, 8, 2);
  check.block_count = talvorin_check_number(table, 10, 2);
  check.classes = 12 + 3 * check.plane_count;
  check.aliases = check.classes + 5 * check.class_count;
  check.keys = check.aliases + (check.entry_size + 2ul) * check.alias_count;
  check.offsets = check.keys + 2 * check.block_count;
  check.directory = check.offsets + 3 * check.block_count;
  if (check.directory > size) return TALVORIN_FONT_OUTSIDE;
  if (TALVORIN_READ_BYTE(table + 2) > check.line_height) return TALVORIN_FONT_LINE_BOX;
  fault = talvorin_check_classes(&check);
  if (fault == TALVORIN_FONT_SOUND) fault = talvorin_check_planes(&check);
  if (fault == TALVORIN_FONT_SOUND) fault = talvorin_check_directory(&check);
  if (fault == TALVORIN_FONT_SOUND) fault = talvorin_check_aliases(&check);
  if (fault == TALVORIN_FONT_SOUND) fault = talvorin_check_blocks(&check);
  return fault;
}
#endif

#ifndef TALVORIN_NO_ANIM
void talvorin_anim_start(struct talvorin_anim *anim, const unsigned char *table) {
  anim->table = table;
  anim->next = anim->restart = 0;
}

unsigned int talvorin_anim_next(struct talvorin_anim *anim, unsigned char *frame, unsigned int frame_width,
                                unsigned int frame_height, int x, int y) {
  const unsigned char *at = anim->next, *ops, *source, *table = anim->table;
  unsigned int width = talvorin_width(table + 1), ms, count, column, landing;
  /* 8 bits: at most 240 rows, and wrapping past the last band is harmless. */
  unsigned char rows = (unsigned char)talvorin_height(table + 1);
  /* left and top: where the current run lands; the first and last of them
     (the last run's right end) bound what changed. */
  int left, top = y, first_left = 0x7FFF, last_right = 0, first_top = 0x7FFF, last_top = 0;
  unsigned char flags, op;
  enum talvorin_mode mode;
  anim->column_count = 0;
  anim->page_count = 0;
  if (TALVORIN_READ_BYTE(table) != 1) return 0;
  /* Far enough right or down to show nothing on any frame buffer, and near
     enough that x + column and y + 8 * band cannot overflow. */
  if (x > 0x3FFF) x = 0x3FFF;
  if (top > 0x3FFF) top = 0x3FFF;
  /* After a start, the first frame: it follows the 9-byte header and a
     stretch of width dark bytes. */
  if (at == 0) at = table + 9 + width;
  flags = TALVORIN_READ_BYTE(at++);
  ms = talvorin_width(table + 7);
  if (flags & 2) {
    ms = talvorin_width(at);
    at += 2;
  }
  /* A frame's runs, or those of an earlier frame that made the same
     change. */
  ops = at;
  if (flags & 8) {
    ops = anim->table + talvorin_width(at);
    at += 2;
  }
  /* A key frame's runs cover the rectangle and are copied; other frames'
     runs are changes, XORed. Copy is the mode after invert, which saves
     the Uno a branch. */
  mode = (enum talvorin_mode)(TALVORIN_INVERT + (flags & 1));
  column = flags >> 4;
  for (;;) {
    op = TALVORIN_READ_BYTE(ops++);
    if (op == 0) break;
    count = op;
    if (op >= 0x40) {
      if (op < 0x80) {
        count -= 0x3F;
        source = ops;
        ops += count;
      } else {
        /* The same bytes as earlier in the table. */
        count -= 0x7D;
        source = anim->table + talvorin_width(ops);
        ops += 2;
      }
      left = x + (int)column;
      talvorin_blit(frame, frame_width, frame_height, source, count, rows < 8 ? rows : 8, left, top, mode);
      if (left < first_left) first_left = left;
      left += (int)count;
      if (left > last_right) last_right = left;
      /* Runs come band by band: the first sets the top. */
      if (first_top == 0x7FFF) first_top = top;
      last_top = top;
    }
    /* On past the bytes drawn or unchanged, band by band; rows counts the
       animation's rows from the band's top. */
    column += count;
    while (column >= width) {
      column -= width;
      top += 8;
      rows -= 8;
    }
  }
  if (!(flags & 8)) at = ops;
  if (flags & 4) at = anim->restart;
  if (anim->restart == 0) anim->restart = at;
  anim->next = at;

  /* The changed area clipped to the frame buffer as an image is (column
     takes the part clipped off, unused); bands' rows as pages. Its sides
     are subtracted unsigned, as far left or up their distance overflows
     an int. */
  if (first_top != 0x7FFF) {
    anim->column_count = talvorin_clip(first_left, (unsigned int)last_right - (unsigned int)first_left, frame_width,
                                       &column, &anim->first_column);
    count = talvorin_clip(first_top, (unsigned int)last_top + 8u - (unsigned int)first_top, frame_height, &column,
                          &landing);
    anim->first_page = landing >> 3;
    if (count != 0) anim->page_count = ((landing + count - 1) >> 3) - anim->first_page + 1;
  }
  return ms;
}
#endif

#endif
#endif
