/* talvorin_draw.h: draws images in the MMP layout that talvorin writes into
   the frame buffer of a monochrome panel whose memory is organised in pages
   (SSD1306, SH1106, ST7565 and the like): one byte per column and page,
   eight rows to a byte, bit 0 on top.

   C89 or later, no allocation, no standard library. Include this header
   wherever the functions are called, and in exactly one source file define
   TALVORIN_DRAW_IMPLEMENTATION before including it, to compile the code.

   Images kept in flash: define TALVORIN_READ_BYTE(address) before the
   implementation, for example as pgm_read_byte(address) on AVR. Without it
   the image is read like any array. */
#ifndef TALVORIN_DRAW_H
#define TALVORIN_DRAW_H

#ifdef __cplusplus
extern "C" {
#endif

/* What a lit image pixel does to the frame buffer; copy also darkens the
   rectangle's unlit pixels. */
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

/* One axis clipped: the image's first pixel that shows, where it lands in
   the frame, and how many show; 0 when none. Unsigned arithmetic only, so
   no position overflows. */
static unsigned int talvorin_clip(int position, unsigned int image_size, unsigned int frame_size,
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

void talvorin_draw(unsigned char *frame, unsigned int frame_width, unsigned int frame_height,
                   const unsigned char *image, int x, int y, enum talvorin_mode mode) {
  unsigned int width = talvorin_width(image), height = talvorin_height(image);
  unsigned int first_column, left, columns, first_row, top, rows;
  unsigned int bottom, page, last_page;
  const unsigned char *pixels = image + 4;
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
      switch (mode) {
        case TALVORIN_SET:
          target[column] |= bits;
          break;
        case TALVORIN_CLEAR:
          target[column] &= (unsigned char)~bits;
          break;
        case TALVORIN_INVERT:
          target[column] ^= bits;
          break;
        default:
          target[column] = (unsigned char)((target[column] & ~mask) | bits);
          break;
      }
    }
  }
}

#endif
#endif
