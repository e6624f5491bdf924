// Draws on an SSD1306 panel of 128 x 64 pixels on I2C at address 0x3C,
// driven by Adafruit_SSD1306: a picture through Adafruit GFX's own
// drawBitmap, the same picture with talvorin_draw into the library's frame
// buffer, and a line of Japanese with talvorin_text into that buffer.
//
// Beside this file:
//   logo.h      the picture for drawBitmap: rows from the top, each padded
//               to whole bytes, leftmost pixel in the most significant bit
//   logo_mmp.h  the same picture in talvorin's layout, for talvorin_draw
//   misaki8.h   the misaki font, cut to this sketch's strings:
//     talvorin-font misaki_gothic.ttf --size 8 --chars-from adafruit-ssd1306.ino -o misaki8.h
#include <Adafruit_SSD1306.h>
#include <talvorin_draw.h>

#include "logo.h"
#include "logo_mmp.h"
#include "misaki8.h"

#define SCREEN_WIDTH 128
#define SCREEN_HEIGHT 64

Adafruit_SSD1306 display(SCREEN_WIDTH, SCREEN_HEIGHT, &Wire);

void setup() {
  if (!display.begin(SSD1306_SWITCHCAPVCC, 0x3C)) {
    for (;;) {}  // no RAM for the frame buffer: stop here
  }
  display.clearDisplay();

  display.drawBitmap(0, 3, logo, LOGO_WIDTH, LOGO_HEIGHT, SSD1306_WHITE);

  // The library's buffer holds eight rows to a byte, one byte per column:
  // the layout talvorin draws into.
  uint8_t *frame = display.getBuffer();
  talvorin_draw(frame, SCREEN_WIDTH, SCREEN_HEIGHT, logo_mmp, 64, 29, TALVORIN_SET);

  const char *line = "こんにちは、パネル";
  int left = (SCREEN_WIDTH - (int)talvorin_text_width(misaki8, line)) / 2;
  talvorin_text(frame, SCREEN_WIDTH, SCREEN_HEIGHT, misaki8, left, 53, line, TALVORIN_SET);

  display.display();
}

void loop() {}
