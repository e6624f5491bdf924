/* Runs the Uno firmware in simavr (an ATmega328P at 16 MHz) with simavr's
   SSD1306 model on the TWI bus, then writes the panel's display memory as a
   plain PBM image of the panel as it looks: column x, page y / 8, bit
   y % 8; lit pixels white, the others black.
   With FRAMES, for an animation: each time pin 13 (PB5) changes level, the
   end of a frame, until FRAMES frames have ended, writes the time in
   milliseconds (u32, low byte first) and the display memory (the pages of
   128 columns, bit 0 on top, lit bits 1) to OUT.bin instead.
   (simavr writes its own messages to standard output.)
   Usage: simavr_panel FIRMWARE.elf PANEL_HEIGHT OUT.pbm
          simavr_panel FIRMWARE.elf PANEL_HEIGHT OUT.bin FRAMES */
#include <avr_ioport.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <parts/ssd1306_virt.h>

/* Long enough for the start-up and 1 KiB over I2C at 400 kHz several times
   over. */
#define RUN_SECONDS 0.5
/* Far more than any test's animation plays in: a sketch that stops
   signalling fails instead of hanging. */
#define FRAMES_SECONDS 60

struct capture {
  avr_t *avr;
  ssd1306_t *panel;
  FILE *out;
  int frames, height;
  uint32_t level;
};

static void frame_end(struct avr_irq_t *irq, uint32_t value, void *param) {
  struct capture *capture = param;
  unsigned long ms = (unsigned long)(capture->avr->cycle / 16000);
  unsigned char time[4];
  int i;
  (void)irq;
  /* Setting the pin up as an output reports its level unchanged. */
  if (value == capture->level || capture->frames == 0) return;
  capture->level = value;
  for (i = 0; i < 4; ++i) time[i] = (unsigned char)(ms >> (8 * i));
  fwrite(time, 1, sizeof time, capture->out);
  fwrite(capture->panel->vram, 1, (size_t)capture->height / 8 * 128, capture->out);
  --capture->frames;
}

int main(int argc, char **argv) {
  elf_firmware_t firmware;
  avr_t *avr;
  ssd1306_t panel;
  /* The model's TWI hook-up also wires these pins, which the firmware never
     drives. */
  ssd1306_wiring_t wiring = {{'B', 0}, {'B', 1}, {'B', 2}};
  struct capture capture;
  FILE *out;
  int height, x, y;

  if (argc != 4 && (argc != 5 || atoi(argv[4]) < 1)) {
    fprintf(stderr, "usage: %s FIRMWARE.elf PANEL_HEIGHT OUT.pbm [FRAMES]\n", argv[0]);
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

  memset(&capture, 0, sizeof capture);
  if (argc == 5) {
    capture.avr = avr;
    capture.panel = &panel;
    capture.frames = atoi(argv[4]);
    capture.height = height;
    capture.out = fopen(argv[3], "wb");
    if (capture.out == NULL) {
      perror(argv[3]);
      return 2;
    }
    avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ('B'), 5), frame_end, &capture);
  }

  while (argc == 5 ? capture.frames > 0 : avr->cycle < (avr_cycle_count_t)(RUN_SECONDS * 16000000)) {
    int state = avr_run(avr);
    if (state == cpu_Done || state == cpu_Crashed ||
        (argc == 5 && avr->cycle > (avr_cycle_count_t)FRAMES_SECONDS * 16000000)) {
      fprintf(stderr, "the firmware stopped, or ended too few frames (state %d)\n", state);
      return 1;
    }
  }
  if (argc == 5) return fclose(capture.out) == 0 ? 0 : 2;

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
