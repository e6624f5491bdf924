/* SDCC (8051): __code puts the image in code memory, read like any array. */
#include <8051.h>

__code const unsigned char logo[] = {
#include "logo.c"
};

void main(void) {
  for (unsigned int i = 0; i < sizeof logo; ++i) P1 = logo[i];
  for (;;) {
  }
}
