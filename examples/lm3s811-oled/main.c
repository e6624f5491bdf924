/* Shows an image converted by talvorin on the 96 x 16 OLED of the LM3S811
   evaluation board (an SSD0303 on I2C at 0x3D), bare metal: no vendor
   library, no C library. The image is centred; a larger one is cut at the
   edges. */
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"

#include "image.h"
#ifdef TEXT_FONT
/* font.h: misaki's 8-pixel font cut to this file's strings by
   talvorin-font (build.sh --text makes it). */
#include "font.h"
static const char text[] = "こんにちは LM3S811";
#endif

#define PANEL_WIDTH 96
#define PANEL_HEIGHT 16
#define PANEL_ADDRESS 0x3D
/* The glass shows RAM columns 36 to 131 of the controller's 132. */
#define FIRST_COLUMN 36

#define REGISTER(address) (*(volatile unsigned long *)(address))
#define RCGC1 REGISTER(0x400FE104)   /* clock gates: I2C0 is bit 12 */
#define RCGC2 REGISTER(0x400FE108)   /* GPIO port B is bit 1 */
#define GPIOB_AFSEL REGISTER(0x40005420)
#define GPIOB_ODR REGISTER(0x4000550C)
#define GPIOB_DEN REGISTER(0x4000551C)
#define I2C_MSA REGISTER(0x40020000) /* slave address, R/S in bit 0 */
#define I2C_MCS REGISTER(0x40020004) /* control; status when read */
#define I2C_MDR REGISTER(0x40020008) /* data */
#define I2C_MTPR REGISTER(0x4002000C)
#define I2C_MCR REGISTER(0x40020020)

#define MCS_RUN 0x01
#define MCS_START 0x02
#define MCS_STOP 0x04
#define MCS_BUSY 0x01
#define MCS_ERROR 0x02

static unsigned char frame[PANEL_WIDTH * PANEL_HEIGHT / 8];

/* Sends one byte of a transfer; 0 when the controller took it. */
static int i2c_send(unsigned char byte, unsigned long command) {
  I2C_MDR = byte;
  I2C_MCS = command;
  while (I2C_MCS & MCS_BUSY) {
  }
  return (I2C_MCS & MCS_ERROR) == 0;
}

/* One transfer to the panel: the bytes, then a stop. */
static int panel_write(const unsigned char *bytes, unsigned int count) {
  unsigned int i;
  I2C_MSA = PANEL_ADDRESS << 1;
  for (i = 0; i < count; ++i) {
    unsigned long command = MCS_RUN;
    if (i == 0) command |= MCS_START;
    if (i == count - 1) command |= MCS_STOP;
    if (!i2c_send(bytes[i], command)) {
      I2C_MCS = MCS_STOP; /* give the bus back */
      return 0;
    }
  }
  return 1;
}

/* The controller wants a control byte 0x80 (Co = 1, D/C = 0) before each
   command byte, arguments included. At most MAX_COMMANDS bytes. */
#define MAX_COMMANDS 8
static void panel_commands(const unsigned char *commands, unsigned int count) {
  unsigned char pairs[2 * MAX_COMMANDS];
  unsigned int i;
  for (i = 0; i < count; ++i) {
    pairs[2 * i] = 0x80;
    pairs[2 * i + 1] = commands[i];
  }
  panel_write(pairs, 2 * count);
}

/* At least that many system clocks: each turn of the loop loads, adds,
   stores and branches. */
static void wait_clocks(unsigned long clocks) {
  volatile unsigned long turn;
  for (turn = 0; turn < clocks; ++turn) {
  }
}

static void start_i2c(void) {
  RCGC1 |= 1ul << 12;
  RCGC2 |= 1ul << 1;
  /* A peripheral's registers answer only 3 system clocks after its clock is
     enabled. */
  wait_clocks(3);
  GPIOB_AFSEL |= 0x0C; /* PB2 = SCL, PB3 = SDA */
  GPIOB_ODR |= 0x08;
  GPIOB_DEN |= 0x0C;
  I2C_MCR = 0x10; /* master */
  I2C_MTPR = 2;   /* SCL = system clock / (20 * (MTPR + 1)) */
}

/* Commands, each after its number of bytes, up to a 0; one to a transfer,
   since QEMU's model reads the byte after an argument as a command rather
   than as a control byte until the transfer ends. */
static void panel_sequence(const unsigned char *sequence) {
  for (; *sequence != 0; sequence += 1 + *sequence) panel_commands(sequence + 1, *sequence);
}

/* The OLED's power-on sequence, every setting given rather than trusted to
   the reset state: the glass (RAM columns 36 to 131, 16 rows) set up with
   the display off, then the DC-DC converter that makes the panel's drive
   voltage, and the display on once that voltage has settled. QEMU's model
   ignores all but the display, DC-DC and inverse commands. */
static void start_panel(void) {
  static const unsigned char setup[] = {
      1, 0xAE,       /* display off */
      2, 0xD5, 0x72, /* display clock */
      2, 0xA8, 0x0F, /* multiplex ratio: 16 rows */
      2, 0xD3, 0x00, /* no display offset */
      1, 0x40,       /* start line 0 */
      1, 0xA1,       /* RAM column 131 to the first segment: column 36 at the glass's left */
      1, 0xC8,       /* COM scan from the last: page 0, bit 0 on top */
      2, 0xDA, 0x12, /* COM pins */
      2, 0x81, 0x2B, /* contrast */
      2, 0xD8, 0x00, /* monochrome, normal power */
      2, 0xD9, 0x22, /* pre-charge */
      2, 0xDB, 0x0F, /* VCOMH */
      1, 0xA4,       /* show the RAM */
      1, 0xA6,       /* lit bits are lit pixels */
      2, 0xAD, 0x8B, /* DC-DC converter on */
      0,
  };
  static const unsigned char display_on[] = {0xAF};
  panel_sequence(setup);
  /* 100 ms for the drive voltage, at up to 20 MHz (the board starts at
     6 MHz from its crystal). */
  wait_clocks(2000000);
  panel_commands(display_on, sizeof display_on);
}

static void send_frame(void) {
  unsigned char data[1 + PANEL_WIDTH];
  unsigned int page, column;
  for (page = 0; page < PANEL_HEIGHT / 8; ++page) {
    unsigned char position[3];
    position[0] = (unsigned char)(0xB0 | page);
    position[1] = FIRST_COLUMN & 0x0F;
    position[2] = 0x10 | FIRST_COLUMN >> 4;
    panel_commands(position, sizeof position);
    data[0] = 0x40; /* Co = 0, D/C = 1: data to the stop */
    for (column = 0; column < PANEL_WIDTH; ++column) data[1 + column] = frame[page * PANEL_WIDTH + column];
    panel_write(data, sizeof data);
  }
}

/* floor((panel - image) / 2), also for an image larger than the panel. */
static int centred(int panel, unsigned int image_size) {
  int spare = panel - (int)image_size;
  return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}

int main(void) {
  start_i2c();
  start_panel();
  talvorin_draw(frame, PANEL_WIDTH, PANEL_HEIGHT, image, centred(PANEL_WIDTH, talvorin_width(image)),
                centred(PANEL_HEIGHT, talvorin_height(image)), TALVORIN_COPY);
#ifdef TEXT_FONT
  /* Over the image, centred; the 8-pixel line box 4 rows down. */
  talvorin_text(frame, PANEL_WIDTH, PANEL_HEIGHT, font, centred(PANEL_WIDTH, talvorin_text_width(font, text)), 4, text,
                TALVORIN_INVERT);
#endif
  send_frame();
  for (;;) {
  }
}
