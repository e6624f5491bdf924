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
   command byte. At most MAX_COMMANDS commands. */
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

static void start_i2c(void) {
  RCGC1 |= 1ul << 12;
  RCGC2 |= 1ul << 1;
  GPIOB_AFSEL |= 0x0C; /* PB2 = SCL, PB3 = SDA */
  GPIOB_ODR |= 0x08;
  GPIOB_DEN |= 0x0C;
  I2C_MCR = 0x10; /* master */
  I2C_MTPR = 2;   /* SCL = system clock / (20 * (MTPR + 1)) */
}

static void start_panel(void) {
  /* The segment remap and the scan direction are set rather than trusted
     to the reset state. QEMU's model ignores both; should a board show the
     picture mirrored, A1 and C8 turn it. */
  static const unsigned char commands[] = {
      0xAE, /* display off */
      0xA0, /* RAM column 0 to the first segment */
      0xC0, /* COM0 first: page 0, bit 0 on top */
      0xA6, /* lit bits are lit pixels */
      0xA4, /* show the RAM */
      0xAF, /* display on */
  };
  panel_commands(commands, sizeof commands);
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
