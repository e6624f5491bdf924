// Draws on an SSD1306 panel of 128 x 64 pixels on I2C at address 0x3C,
// driven by U8g2: a picture through U8g2's own drawXBMP, the same picture
// with talvorin_draw into the library's frame buffer, and a line of
// Japanese with talvorin_text into that buffer.
//
// Beside this file:
//   logo.h      the picture for drawXBMP: XBM rows from the top, each padded
//               to whole bytes, leftmost pixel in the least significant bit
//   logo_mmp.h  the same picture in talvorin's layout, for talvorin_draw
//   misaki8.h   the misaki font, cut to this sketch's strings:
//     talvorin-font misaki_gothic.ttf --size 8 --chars-from u8g2.ino -o misaki8.h
#include <U8g2lib.h>
#include <Wire.h>
#include <talvorin_draw.h>

#include "logo.h"
#include "logo_mmp.h"
#include "misaki8.h"

#define SCREEN_WIDTH 128
#define SCREEN_HEIGHT 64

// The full-buffer constructor (_F_): the whole frame in RAM, organised in
// pages of eight rows, one byte per column, as talvorin draws.
U8G2_SSD1306_128X64_NONAME_F_HW_I2C u8g2(U8G2_R0);

void setup() {
  u8g2.begin();
  u8g2.clearBuffer();

  u8g2.drawXBMP(0, 3, LOGO_WIDTH, LOGO_HEIGHT, logo);

  uint8_t *frame = u8g2.getBufferPtr();
  talvorin_draw(frame, SCREEN_WIDTH, SCREEN_HEIGHT, logo_mmp, 64, 29, TALVORIN_SET);

  const char *line = "こんにちは、パネル";
  int left = (SCREEN_WIDTH - (int)talvorin_text_width(misaki8, line)) / 2;
  talvorin_text(frame, SCREEN_WIDTH, SCREEN_HEIGHT, misaki8, left, 53, line, TALVORIN_SET);

  u8g2.sendBuffer();
}

void loop() {}
