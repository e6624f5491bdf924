// Writes the seed corpus of the fuzz targets into the folder given:
// bitmap/, command_line/, file_name/ and viewer/. The files are kept in the
// repository; run this again after changing it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/bmp_builder.h"

namespace {

// Must be set in main before the first Seed call, since every path is built under it.
std::filesystem::path Root;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  // Runs on each call so that seeds can be written in any order; a folder that already exists is
  // left as it is.
  std::filesystem::create_directories(Root / target);
  // Binary mode writes the bytes unchanged, so the CR LF line ends and NUL bytes of the seeds
  // reach the file as given.
  std::ofstream(Root / target / name, std::ios::binary) << bytes;
}

// The bitmap target reads its settings from two bytes before the file:
// bit 0 /REV, bit 1 /DEC, bit 2 /NMMP; then the bytes per line.
void Bitmap(const std::string& name, unsigned char modes, unsigned char perLine, const std::string& bmp) {
  // The two setting bytes go first: for example modes 3 and perLine 5 give the bytes 0x03 0x05,
  // then the BMP file.
  Seed("bitmap", name, std::string{static_cast<char>(modes), static_cast<char>(perLine)} + bmp);
}

BmpLayout Checkerboard(int width, int height) {
  // Alternates palette entries 0 and 1: pixel (0,0) gets 0, (1,0) gets 1, (1,1) gets 0.
  return {.Width = width, .Height = height, .Index = [](int x, int y) { return (x + y) % 2; }};
}

}  // namespace

int main(int argc, char** argv) {
  // Anything but exactly one folder argument prints the usage and returns 2.
  if (argc != 2) {
    std::cerr << "usage: make_seeds FOLDER\n";
    return 2;
  }
  Root = argv[1];

  Bitmap("checkerboard", 0, 0, MakeBmp(Checkerboard(10, 9)));
  BmpLayout core = Checkerboard(17, 3);
  core.Header = BmpHeader::Core;
  // Modes 3 sets bits 0 and 1, so /REV and /DEC.
  Bitmap("core_header_reverse_decimal", 3, 5, MakeBmp(core));
  BmpLayout v5 = Checkerboard(9, 16);
  v5.Header = BmpHeader::V5;
  v5.TopDown = true;
  // Modes 4 sets bit 2 alone, so /NMMP only.
  Bitmap("v5_top_down_plain", 4, 9, MakeBmp(v5));
  BmpLayout swapped = Checkerboard(12, 8);
  swapped.Palette = {Black, White, {0x80, 0x80, 0x80}};
  // Modes 7 sets all three bits, so /REV, /DEC and /NMMP together.
  Bitmap("three_colours", 7, 61, MakeBmp(swapped));
  BmpLayout one = Checkerboard(3, 2);
  one.Palette = {Black};
  Bitmap("one_colour", 0, 1, MakeBmp(one));
  Bitmap("widest", 0, 0, MakeBmp(Checkerboard(320, 9)));
  Bitmap("too_tall", 0, 0, MakeBmp(Checkerboard(8, 241)));
  Bitmap("empty_image", 4, 0, MakeBmp(Checkerboard(0, 0)));
  Bitmap("true_colour", 0, 0, MakeBmp({.Width = 4, .Height = 4, .BitCount = 24, .Palette = {}}));
  // Only the first 80 bytes of the file are kept.
  Bitmap("cut_in_rows", 0, 0, MakeBmp(Checkerboard(16, 16)).substr(0, 80));

  // The first word stands for the program name, which the command line target drops before reading
  // the settings.
  Seed("command_line", "switches", "talvorin pic.bmp /REV /dec /Nmmp /16");
  Seed("command_line", "quoted_and_hex", "\"C:\\my tools\\talvorin.exe\" \"my pic\".bmp /$40 /0");
  // The quoted empty pair is an argument of its own.
  Seed("command_line", "empty_and_signs", "talvorin \"\" pic.bmp /+8 /-0 /$FFFFFFFF");
  Seed("command_line", "rejected", "talvorin pic.bmp /8x /0x10 \"/ 12\"");

  Seed("file_name", "plain", "pic.bmp");
  Seed("file_name", "folders", "dir.old\\sub:x/picture");
  Seed("file_name", "shift_jis_trail", "a.\x83\x5C");
  Seed("file_name", "utf8", "\xE3\x81\x82.BMP");

  Seed("viewer", "converted", "0x05,0x00,0x0A,0x00,\r\n0x01,0x02,0x84,0x48,0x30,\r\n0x02,0x01,0x00,0x00,0x00\r\n");
  Seed("viewer", "declaration_with_include",
       "#include <avr/pgmspace.h>\n/* 2 x 9 */\nstatic const unsigned char logo[] PROGMEM = {\n"
       "  2, 0, 011, 0, // header\n#include \"band.c\"\n};\n");
  Seed("viewer", "bmp", MakeBmp(Checkerboard(10, 9)));
  // The length 16 is given so that the embedded NUL bytes stay in the string; a plain C string
  // would end at the first one.
  Seed("viewer", "png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  return 0;
}
