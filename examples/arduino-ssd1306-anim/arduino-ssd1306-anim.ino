// Plays an animation made by talvorin-prepare --animation on an SSD1306
// panel of 128 x 64 pixels on I2C at address 0x3C, with the Wire library
// only. The animation is centred; after each frame only the columns and
// pages that the player reports as changed go to the panel, and pin 13
// changes level, so that a test (or a logic analyser) sees where frames end.
//
// animation.h, beside this file, holds the table in flash:
//   talvorin-prepare --animation walk.gif -o animation.h
#include <Wire.h>
#include <talvorin_draw.h>

#include "animation.h"

const uint8_t panel_address = 0x3C;
const int panel_width = 128, panel_height = 64;
const uint8_t frame_pin = 13;

static unsigned char frame[panel_width * panel_height / 8];
static struct talvorin_anim player;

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

// Sends pages [first_page, first_page + pages) of columns [first_column,
// first_column + columns) of the frame buffer, in pieces that fit Wire's
// 32-byte buffer together with the control byte.
static void send_area(uint8_t first_column, uint8_t columns, uint8_t first_page, uint8_t pages) {
  for (uint8_t page = first_page; page < first_page + pages; ++page) {
    const uint8_t position[] = {(uint8_t)(0xB0 | page), (uint8_t)(first_column & 0x0F),
                                (uint8_t)(0x10 | first_column >> 4)};
    send_commands(position, sizeof position);
    for (uint8_t column = 0; column < columns; column += 16) {
      const uint8_t piece = columns - column < 16 ? columns - column : 16;
      Wire.beginTransmission(panel_address);
      Wire.write(0x40); // Co = 0, D/C = 1: data to the end of the transmission
      Wire.write(&frame[page * panel_width + first_column + column], piece);
      Wire.endTransmission();
    }
  }
}

void setup() {
  pinMode(frame_pin, OUTPUT);
  Wire.begin();
  Wire.setClock(400000);
  start_panel();
  // The panel's memory holds anything after power-on: dark first.
  send_area(0, panel_width, 0, panel_height / 8);
  talvorin_anim_start(&player, animation);
}

void loop() {
  static bool level = false;
  const unsigned long start = millis();
  const unsigned int ms = talvorin_anim_next(&player, frame, panel_width, panel_height,
                                             (panel_width - (int)ANIMATION_WIDTH) / 2,
                                             (panel_height - (int)ANIMATION_HEIGHT) / 2);
  if (player.column_count != 0 && player.page_count != 0) {
    send_area(player.first_column, player.column_count, player.first_page, player.page_count);
  }
  level = !level;
  digitalWrite(frame_pin, level);
  // The frame shows for its duration, counted from when its drawing began.
  while (millis() - start < ms) {
  }
}
