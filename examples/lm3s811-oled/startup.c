/* The vector table and the reset handler: copy .data, clear .bss, run
   main. */
extern unsigned long data_load, data_start, data_end, bss_start, bss_end, stack_top;
int main(void);

void reset(void) {
  unsigned long *from = &data_load, *to = &data_start;
  while (to < &data_end) *to++ = *from++;
  for (to = &bss_start; to < &bss_end;) *to++ = 0;
  main();
  for (;;) {
  }
}

static void halt(void) {
  for (;;) {
  }
}

/* The initial stack pointer, reset, and the faults up to SysTick. */
__attribute__((section(".vectors"), used)) static void (*const vectors[16])(void) = {
    (void (*)(void))&stack_top, reset, halt, halt, halt, halt, halt, 0, 0, 0, 0, halt, halt, 0, halt, halt,
};
