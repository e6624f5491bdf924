/* The LM3S811: 64 KiB of flash from 0, 8 KiB of SRAM from 0x20000000. */
MEMORY
{
  flash (rx) : ORIGIN = 0x00000000, LENGTH = 64K
  sram (rwx) : ORIGIN = 0x20000000, LENGTH = 8K
}

ENTRY(reset)

SECTIONS
{
  .text : {
    KEEP(*(.vectors))
    *(.text*)
    *(.rodata*)
    . = ALIGN(4);
    data_load = .;
  } >flash

  .data : AT(data_load) {
    data_start = .;
    *(.data*)
    . = ALIGN(4);
    data_end = .;
  } >sram

  .bss (NOLOAD) : {
    bss_start = .;
    *(.bss*)
    *(COMMON)
    . = ALIGN(4);
    bss_end = .;
  } >sram

  stack_top = ORIGIN(sram) + LENGTH(sram);
}
