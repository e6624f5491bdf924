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
   TALVORIN_NO_ANIM does the same for the animation player. */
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

/* A byte of the frame changed by the mode: bits are the lit pixels drawn,
   mask the rows drawn. */
#define TALVORIN_APPLY(byte, bits, mask, mode)               \
  switch (mode) {                                            \
    case TALVORIN_SET:                                       \
      (byte) |= (bits);                                      \
      break;                                                 \
    case TALVORIN_CLEAR:                                     \
      (byte) &= (unsigned char)~(bits);                      \
      break;                                                 \
    case TALVORIN_INVERT:                                    \
      (byte) ^= (bits);                                      \
      break;                                                 \
    default:                                                 \
      (byte) = (unsigned char)(((byte) & ~(mask)) | (bits)); \
      break;                                                 \
  }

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

/* GCC and Clang would inline the clipping into the blitter, which makes
   its loops slower on AVR. */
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

  columns = talvorin_clip(x, width, frame_width, &first_column, &left);
  rows = talvorin_clip(y, height, frame_height, &first_row, &top);
  if (columns == 0 || rows == 0) return;
  bottom = top + rows; /* one past the last frame row drawn */
  last_page = (bottom - 1) >> 3;

  for (page = top >> 3; page <= last_page; ++page) {
    unsigned int page_top = page << 3, column;
    /* The page's rows that the image covers. */
    unsigned char mask = 0xFF;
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

    for (column = 0; column < columns; ++column) {
      unsigned char bits;
      if (rows_above != 0) {
        bits = (unsigned char)(TALVORIN_READ_BYTE(upper + column) << rows_above);
      } else {
        bits = (unsigned char)(TALVORIN_READ_BYTE(upper + column) >> shift);
        if (lower != 0) bits |= (unsigned char)(TALVORIN_READ_BYTE(lower + column) << (8 - shift));
      }
      bits &= mask;
      TALVORIN_APPLY(target[column], bits, mask, mode);
    }
  }
}

void talvorin_draw(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                   const unsigned char *image, int x, int y, enum talvorin_mode mode) {
  talvorin_blit(frame, frame_width, frame_height, image + 4, talvorin_width(image), talvorin_height(image), x, y, mode);
}

#ifndef TALVORIN_NO_TEXT
/* Draws a rectangle as if its pixels were lit (only its edge, for an
   outline) in the modes set, clear or invert, one pixel at a time: it
   serves missing characters and copy's cells only. Positions wrap round as
   unsigned numbers, so those left of or above the frame fall outside it. */
static void talvorin_fill(unsigned char *frame, unsigned int frame_width, unsigned int frame_height, int x, int y,
                          unsigned int width, unsigned int height, enum talvorin_mode mode, int outline) {
  unsigned int column, row;
  for (row = 0; row < height; ++row) {
    unsigned int frame_y = (unsigned int)y + row;
    for (column = 0; column < width; ++column) {
      unsigned int frame_x = (unsigned int)x + column;
      unsigned char bit = (unsigned char)(1u << (frame_y & 7)),
                    *target = frame + (frame_y >> 3) * frame_width + frame_x;
      if (frame_x >= frame_width || frame_y >= frame_height) continue;
      if (outline && row != 0 && row != height - 1 && column != 0 && column != width - 1) continue;
      if (mode == TALVORIN_CLEAR) {
        *target &= (unsigned char)~bit;
      } else if (mode == TALVORIN_INVERT) {
        *target ^= bit;
      } else {
        *target |= bit;
      }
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
    more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    character = lead & (0x3Fu >> more);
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
    /* character << 6 of 16 bits, as a byte move and two shifts. */
    character = (unsigned int)((character & 0xFFu) << 8) >> 2 | (character >> 8 & 3u) << 14 | (*at++ & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  *text = at;
  return character;
}

/* The bands of 8 rows that a glyph's height fills, in 8-bit arithmetic. */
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
  if (talvorin_u16(keys + 2 * first) > low) return 0;
  for (count = last - first; count > 1;) {
    half = count >> 1;
    if (talvorin_u16(keys + 2 * (first + half)) <= low) {
      first += half;
      count -= half;
    } else {
      count = half;
    }
  }
  code = talvorin_u16(keys + 2 * first);
  at = talvorin_offset(font, font->offsets + 3 * first);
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

/* Draws a glyph whose ink lies wholly inside the frame, from the frame's
   byte of its top left pixel: each column byte of a band is shifted down
   to the frame's rows once, by a multiplication, and split over the page
   it starts in and the next. A glyph's bits below its height are 0, so
   they need no mask, and bits that fall in a next page are rows inside the
   frame. Set, clear and invert are one expression: the glyph's lit bits are
   set where set_mask holds, then toggled where toggle_mask holds. */
static void talvorin_place(unsigned char *target, unsigned int frame_width, const unsigned char *pixels,
                           unsigned char width, unsigned char height, unsigned char shift, enum talvorin_mode mode) {
  unsigned char set_mask = mode == TALVORIN_INVERT ? 0 : 0xFF, toggle_mask = mode == TALVORIN_SET ? 0 : 0xFF;
  unsigned char factor = 1, bands = TALVORIN_BANDS(height), column;
  /* An 8-bit factor, so that the multiplication is a single one on AVR. */
  for (; shift != 0; --shift) factor = (unsigned char)(factor << 1);
  for (; bands != 0; --bands, target += frame_width) {
    for (column = 0; column < width; ++column) {
      unsigned int bits = (unsigned int)(unsigned char)TALVORIN_READ_BYTE(pixels) * factor;
      unsigned char upper = (unsigned char)bits, lower = (unsigned char)(bits >> 8);
      ++pixels;
      target[column] = (unsigned char)((target[column] | (upper & set_mask)) ^ (upper & toggle_mask));
      if (lower != 0) {
        unsigned char *next = target + frame_width + column;
        *next = (unsigned char)((*next | (lower & set_mask)) ^ (lower & toggle_mask));
      }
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

/* Walks the string as talvorin_text draws it, drawing when frame is not 0.
   Returns the pen's x at the end, and the widest line's width in *widest. */
static int talvorin_walk(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                         const unsigned char *table, int x, int y, const char *utf8, enum talvorin_mode mode,
                         unsigned int *widest) {
  const unsigned char *text = (const unsigned char *)utf8, *bitmap = 0, *metrics;
  struct talvorin_font font;
  unsigned int line_height, ascent, advance, line_width = 0;
  int pen = x;
  /* Copy clears each character's cell, then draws like set. */
  enum talvorin_mode ink = mode == TALVORIN_COPY ? TALVORIN_SET : mode;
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
        talvorin_fill(frame, frame_width, frame_height, pen, y, advance, line_height, TALVORIN_CLEAR, 0);
      }
      if (metrics != 0) {
        unsigned char width = TALVORIN_READ_BYTE(metrics), height = TALVORIN_READ_BYTE(metrics + 1);
        int left = talvorin_move(pen, (TALVORIN_READ_BYTE(metrics + 2) ^ 0x80) - 0x80),
            top = talvorin_move(y, TALVORIN_READ_BYTE(metrics + 3));
        if (left >= 0 && top >= 0 && (unsigned int)left + width <= frame_width &&
            (unsigned int)top + height <= frame_height) {
          talvorin_place(frame + ((unsigned int)top >> 3) * frame_width + (unsigned int)left, frame_width, bitmap,
                         width, height, (unsigned char)(top & 7), ink);
        } else {
          talvorin_blit(frame, frame_width, frame_height, bitmap, width, height, left, top, ink);
        }
      } else {
        talvorin_fill(frame, frame_width, frame_height, pen, y, advance - 1, ascent, ink, 1);
      }
    }
    pen = talvorin_move(pen, (int)advance);
    line_width = line_width + advance < line_width ? ~0u : line_width + advance;
    if (line_width > *widest) *widest = line_width;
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
     takes the part clipped off, unused); bands' rows as pages. */
  if (first_top != 0x7FFF) {
    anim->column_count =
        talvorin_clip(first_left, (unsigned int)(last_right - first_left), frame_width, &column, &anim->first_column);
    count = talvorin_clip(first_top, (unsigned int)(last_top + 8 - first_top), frame_height, &column, &landing);
    anim->first_page = landing >> 3;
    if (count != 0) anim->page_count = ((landing + count - 1) >> 3) - anim->first_page + 1;
  }
  return ms;
}
#endif

#endif
#endif
