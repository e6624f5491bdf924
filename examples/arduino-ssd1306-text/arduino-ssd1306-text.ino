// Shows two lines of text on an SSD1306 panel of 128 x 64 (or 128 x 32)
// pixels on I2C at address 0x3C, with the Wire library only: a Japanese
// line in misaki's 8-pixel font and an ASCII line in efont's 12-pixel one,
// each centred.
//
// misaki8.h and efont12.h, beside this file, hold the fonts in flash, cut by
// talvorin-font to the characters of this sketch's strings: misaki8 to
// those written JA("..."), efont12 to those written EN("...") (build.sh
// shows how):
//   talvorin-font misaki_gothic.ttf --size 8 --chars-from arduino-ssd1306-text.ino --macro JA -o misaki8.h
//   talvorin-font b12.pcf.gz --size 12 --chars-from arduino-ssd1306-text.ino --macro EN -o efont12.h
#include <Wire.h>
#include <talvorin_draw.h>

#include "efont12.h"
#include "misaki8.h"

// Mark each string with its font, so that each font holds only its own
// characters; they compile to the bare string.
#define JA(s) s
#define EN(s) s

#ifndef PANEL_HEIGHT
#define PANEL_HEIGHT 64 // or 32
#endif

const uint8_t panel_address = 0x3C;
const int panel_width = 128, panel_height = PANEL_HEIGHT;

static unsigned char frame[panel_width * panel_height / 8];

static void send_commands(const uint8_t *commands, uint8_t count) {
  Wire.beginTransmission(panel_address);
  // Co = 0: every byte that follows is a command. (simavr's SSD1306 model
  // aborts on a control byte with Co set.)
  Wire.write(0x00);
  Wire.write(commands, count);
  Wire.endTransmission();
}

static void start_panel() {
  // The simulated controller has no reset state, so the addressing mode,
  // the segment remap (A0/A1) and the scan direction (C0/C8) are set
  // explicitly rather than left to the power-on defaults.
  static const uint8_t commands[] = {
      0xAE,                                  // display off
      0xD5, 0x80,                            // clock
      0xA8, panel_height - 1,                // multiplex ratio
      0xD3, 0x00,                            // no display offset
      0x40, 0xE3,                            // start line 0; simavr takes the byte after 0x40 as its
                                             // argument, so a NOP follows (harmless on a real chip)
      0x8D, 0x14,                            // charge pump on
      0x20, 0x02,                            // page addressing: simavr ignores column and page end addresses
      0xA1,                                  // RAM column 0 at the module's left edge
      0xC8,                                  // row 0 at the top
      0xDA, panel_height == 64 ? 0x12 : 0x02, // COM pins
      0x81, 0xCF,                            // contrast
      0xD9, 0xF1,                            // pre-charge
      0xDB, 0x40,                            // VCOMH
      0xA4,                                  // show the RAM
      0xA6,                                  // lit bits are lit pixels
      0xAF,                                  // display on
  };
  send_commands(commands, sizeof commands);
}

// Sends the frame buffer page by page, in pieces that fit Wire's 32-byte
// buffer together with the control byte.
static void send_frame() {
  for (uint8_t page = 0; page < panel_height / 8; ++page) {
    const uint8_t position[] = {(uint8_t)(0xB0 | page), 0x00, 0x10}; // page, column 0
    send_commands(position, sizeof position);
    for (int column = 0; column < panel_width; column += 16) {
      Wire.beginTransmission(panel_address);
      Wire.write(0x40); // Co = 0, D/C = 1: data to the end of the transmission
      Wire.write(&frame[page * panel_width + column], 16);
      Wire.endTransmission();
    }
  }
}

// Draws a line centred across the panel with the top of its line box at y.
static void centred_line(const unsigned char *font, const char *text, int y) {
  int left = (panel_width - (int)talvorin_text_width(font, text)) / 2;
  talvorin_text(frame, panel_width, panel_height, font, left, y, text, TALVORIN_SET);
}

void setup() {
  Wire.begin();
  Wire.setClock(400000);
  start_panel();
  centred_line(misaki8, JA("温度 23.5℃"), panel_height / 2 - 12);
  centred_line(efont12, EN("Humidity 48%"), panel_height / 2);
  send_frame();
}

void loop() {}
