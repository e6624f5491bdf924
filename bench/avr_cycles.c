/* Runs an ATmega328P firmware in simavr and counts the cycles between the
   marks it writes to GPIOR0: each write of a value from 1 to 254 ends the
   stretch since the previous mark (or since reset) and prints
   "MARK CYCLES"; 255 ends the run. simavr counts every instruction's
   cycles as the chip spends them, so the figures are exact and repeatable.
   (simavr writes its own messages to standard output.)
   Usage: avr_cycles FIRMWARE.elf */
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>
#include <stdio.h>
#include <string.h>

/* GPIOR0 in the data space: I/O address 0x1E. */
#define MARK_REGISTER 0x3E
#define LAST_MARK 255
/* A firmware that runs longer than this has lost its way. */
#define CYCLE_LIMIT 100000000

struct marks {
  avr_cycle_count_t previous;
  int done;
};

static void on_mark(avr_t *avr, avr_io_addr_t address, uint8_t value, void *param) {
  struct marks *marks = param;
  (void)address;
  if (value == LAST_MARK) {
    marks->done = 1;
    return;
  }
  printf("%u %llu\n", value, (unsigned long long)(avr->cycle - marks->previous));
  marks->previous = avr->cycle;
}

int main(int argc, char **argv) {
  elf_firmware_t firmware;
  struct marks marks = {0, 0};
  avr_t *avr;

  if (argc != 2) {
    fprintf(stderr, "usage: %s FIRMWARE.elf\n", argv[0]);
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
  avr_register_io_write(avr, MARK_REGISTER, on_mark, &marks);

  while (!marks.done) {
    int state = avr_run(avr);
    if (state == cpu_Done || state == cpu_Crashed || avr->cycle > CYCLE_LIMIT) {
      fprintf(stderr, "the firmware stopped before its last mark (state %d)\n", state);
      return 1;
    }
  }
  return 0;
}
