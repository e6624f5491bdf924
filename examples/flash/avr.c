/* avr-gcc: PROGMEM keeps the image in flash; a plain const array would be
   copied into RAM at start-up. Read it with pgm_read_byte. */
#include <avr/io.h>
#include <avr/pgmspace.h>

const unsigned char logo[] PROGMEM = {
#include "logo.c"
};

int main(void) {
  DDRB = 0xFF;
  for (unsigned int i = 0; i < sizeof logo; ++i) PORTB = pgm_read_byte(&logo[i]);
  for (;;) {
  }
}
