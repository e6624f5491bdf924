// The output kinds that the output's name asks for, the array's name, and
// the header's text.
#include "prepare_command/image_header.h"

#include <gtest/gtest.h>

#include "prepare_command/output_name.h"

namespace {

// The kind comes from the extension with case ignored (".H" is a header), and only the last path
// part counts, after either "/" or "\", so "dir.h/logo" has no extension and is a BMP. In the
// array name, a character that cannot go in a C name becomes "_", a leading digit gets "image_" in
// front, and a name left with nothing usable becomes "image". IsArrayName accepts every name made,
// and refuses the empty one, a leading digit, "-", a space and non-ASCII letters.
TEST(ImageHeaderTest, TheOutputNameSaysTheKindAndTheArrayName) {
  struct Case {
    const char* Output;
    OutputKind Kind;
    const char* Name;
  };
  const Case cases[] = {
      {"logo.h", OutputKind::Header, "logo"},
      {"out/Big Logo.H", OutputKind::Header, "Big_Logo"},
      {"C:\\pics\\icon-2.xbm", OutputKind::Xbm, "icon_2"},
      {"3d.h", OutputKind::Header, "image_3d"},
      {"logo.bmp", OutputKind::Bmp, "logo"},
      {"dir.h/logo", OutputKind::Bmp, "logo"},
      {"アイコン.h", OutputKind::Header, "image"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputKindOf(c.Output), c.Kind) << c.Output;
    EXPECT_EQ(ArrayNameFrom(c.Output), c.Name) << c.Output;
    EXPECT_TRUE(IsArrayName(ArrayNameFrom(c.Output))) << c.Output;
  }
  for (const char* name : {"", "1a", "a-b", "a b", "é"}) EXPECT_FALSE(IsArrayName(name)) << name;
}

TEST(ImageHeaderTest, DeclaresTheArrayWithItsSizeInFlash) {
  // Nine pixels take two bytes a row, so 2 rows give SIZE 4, and a 1 is a set bit from bit 7 down.
  // Row 0 is 1 then seven 0s, then 1, giving 0x80 and 0x80. Row 1 is 0 then seven 1s, then 0,
  // giving 0x7F and 0x00.
  const OneBitPicture picture{9, 2, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0}};
  EXPECT_EQ(ImageHeaderText(picture, "wide", ImageLayout::Adafruit),
            "/* wide: 9 x 2 pixels, rows from the top, leftmost pixel in bit 7 (Adafruit GFX and U8g2 drawBitmap), "
            "made by talvorin-prepare. */\n"
            "#ifndef WIDE_H\n#define WIDE_H\n\n"
            "#define WIDE_SIZE 4\n#define WIDE_WIDTH 9\n#define WIDE_HEIGHT 2\n\n"
            "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n"
            "static const unsigned char wide[WIDE_SIZE] PROGMEM = {\n"
            "#elif defined(__SDCC)\nstatic __code const unsigned char wide[WIDE_SIZE] = {\n"
            "#else\nstatic const unsigned char wide[WIDE_SIZE] = {\n#endif\n"
            "  0x80, 0x80, 0x7F, 0x00,\n"
            "};\n\n#endif\n");
}

}  // namespace
