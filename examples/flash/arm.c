/* arm-none-eabi-gcc: a const array lands in .rodata, which the linker script
   of a Cortex-M part places in flash; read it like any array. */
#define DISPLAY_DATA (*(volatile unsigned char *)0x40000000u)

const unsigned char logo[] = {
#include "logo.c"
};

void show_logo(void) {
  for (unsigned int i = 0; i < sizeof logo; ++i) DISPLAY_DATA = logo[i];
}
