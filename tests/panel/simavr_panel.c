/* Runs the Uno firmware in simavr (an ATmega328P at 16 MHz) with simavr's
   SSD1306 model on the TWI bus, then writes the panel's display memory as a
   plain PBM image of the panel as it looks: column x, page y / 8, bit
   y % 8; lit pixels white, the others black.
   (simavr writes its own messages to standard output.)
   Usage: simavr_panel FIRMWARE.elf PANEL_HEIGHT OUT.pbm */
#include <parts/ssd1306_virt.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Long enough for the start-up and 1 KiB over I2C at 400 kHz several times
   over. */
#define RUN_SECONDS 0.5

int main(int argc, char **argv) {
  elf_firmware_t firmware;
  avr_t *avr;
  ssd1306_t panel;
  /* The model's TWI hook-up also wires these pins, which the firmware never
     drives. */
  ssd1306_wiring_t wiring = {{'B', 0}, {'B', 1}, {'B', 2}};
  FILE *out;
  int height, x, y;

  if (argc != 4) {
    fprintf(stderr, "usage: %s FIRMWARE.elf PANEL_HEIGHT OUT.pbm\n", argv[0]);
    return 2;
  }
  height = atoi(argv[2]);
  if (height != 64 && height != 32) {
    fprintf(stderr, "PANEL_HEIGHT is 64 or 32\n");
    return 2;
  }
  memset(&firmware, 0, sizeof firmware);
  if (elf_read_firmware(argv[1], &firmware) != 0) {
    fprintf(stderr, "%s: cannot read the firmware\n", argv[1]);
    return 2;
  }
  avr = avr_make_mcu_by_name("atmega328p");
  if (avr == NULL) return 2;
  avr_init(avr);
  avr->frequency = 16000000;
  avr_load_firmware(avr, &firmware);

  ssd1306_init(avr, &panel, 128, height);
  ssd1306_connect_twi(&panel, &wiring);

  while (avr->cycle < (avr_cycle_count_t)(RUN_SECONDS * 16000000)) {
    int state = avr_run(avr);
    if (state == cpu_Done || state == cpu_Crashed) {
      fprintf(stderr, "the firmware stopped (state %d)\n", state);
      return 1;
    }
  }

  out = fopen(argv[3], "w");
  if (out == NULL) {
    perror(argv[3]);
    return 2;
  }
  fprintf(out, "P1\n128 %d\n", height);
  for (y = 0; y < height; ++y) {
    for (x = 0; x < 128; ++x) fprintf(out, "%d", !(panel.vram[y / 8][x] >> (y % 8) & 1));
    fprintf(out, "\n");
  }
  return fclose(out) == 0 ? 0 : 2;
}
