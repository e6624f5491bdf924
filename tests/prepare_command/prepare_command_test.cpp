// Runs the built talvorin-prepare over pictures that ImageMagick makes at
// test time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/checkerboard.h"
#include "tests/support/large_pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/sjis.h"

namespace {

// English messages unless the options ask for another locale.
RunOptions InLocale(const std::string& locale) {
  // Under POSIX an empty LC_MESSAGES counts as unset, which leaves LANG to choose the language of
  // the messages.
  RunOptions options;
  options.Locale = {{"LANG", locale}, {"LC_MESSAGES", ""}};
  return options;
}

// The tool runs inside the folder, so every relative name in the arguments, the made output names
// included, resolves there.
RunResult Prepare(const TempFolder& folder, std::vector<std::string> arguments,
                  const RunOptions& options = InLocale("C.UTF-8")) {
  arguments.insert(arguments.begin(), TALVORIN_PREPARE_EXECUTABLE);
  return RunProgram(arguments, folder.Path(), options);
}

// An ASSERT in a void helper returns only from the helper, so a failed convert marks the test
// failed but the caller goes on.
void Magick(const TempFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "convert");
  const RunResult made = RunProgram(arguments, folder.Path());
  ASSERT_EQ(made.ExitStatus, 0) << made.Errors;
}

// 64 x 32, white with a black 24 x 8 block at the top left: every turn and
// flip of it differs, and its edges fall on JPEG's 8 x 8 blocks.
void MakeReference(const TempFolder& folder) {
  // The rectangle's corners are inclusive, so 0,0 to 23,7 covers 24 x 8 pixels.
  Magick(folder, {"-size", "64x32", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 23,7", "PNG24:ref.png"});
}

// The BMP that the reference picture gives with these options.
std::string ReferenceBmp(const TempFolder& folder, std::vector<std::string> options) {
  // The reference comes first, and the caller's options follow it unchanged.
  options.insert(options.begin(), {"ref.png", "-o", "ref-out.bmp"});
  const RunResult run = Prepare(folder, options);
  EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
  // An empty string when no BMP was written, so the comparison fails instead of the test stopping.
  return folder.Read("ref-out.bmp").value_or("");
}

struct FormatCase {
  const char* name;
  std::vector<std::string> make;  // convert's arguments after "ref.png"; the last is the file
  // Extra options of the tool, added after the threshold for both the reference and the run under
  // test.
  std::vector<std::string> options{};
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PictureFormats : public testing::TestWithParam<FormatCase> {};

// Whatever the format, the picture seen is the reference, and so is the BMP.
TEST_P(PictureFormats, GiveTheReferenceBmp) {
  const FormatCase& c = GetParam();
  const TempFolder folder;
  MakeReference(folder);
  // The reference is convert's input, and the case's arguments turn it into the format under test.
  std::vector<std::string> make = c.make;
  make.insert(make.begin(), "ref.png");
  Magick(folder, make);
  // A fixed threshold of 128 sends small shifts in grey from lossy or reduced formats to the same
  // side as the pure black and white of the reference.
  std::vector<std::string> options = {"--threshold", "128"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const std::string expected = ReferenceBmp(folder, options);
  // ImageMagick's "PNG8:name" writes "name".
  const std::string input = make.back().substr(make.back().find(':') + 1);
  options.insert(options.begin(), {input, "-o", "out.bmp"});
  const RunResult run = Prepare(folder, options);
  EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
  // The size stays 64 x 32, so nothing was scaled on the way.
  EXPECT_EQ(run.Errors, "out.bmp: written, 64 x 32 pixels\n");
  EXPECT_EQ(folder.Read("out.bmp"), expected);
}

// A high JPEG quality keeps the block's edges close enough to black and white that the threshold
// restores them.
const std::vector<std::string> ToJpeg = {"-quality", "98"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// In GifAnimatedFirstFrame the second frame is the reference negated, so matching the reference
// shows that only the first frame is read.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureFormats,
    testing::Values(
        FormatCase{"PngGrey", {"-colorspace", "Gray", "-depth", "8", "PNG8:grey.png"}},
        FormatCase{"PngPalette", {"PNG8:palette.png"}}, FormatCase{"Png16Bit", {"-depth", "16", "PNG48:deep.png"}},
        FormatCase{"PngAlpha", {"-transparent", "white", "PNG32:alpha.png"}},
        FormatCase{"PngAlpha16Bit", {"-transparent", "white", "PNG64:alpha16.png"}},
        FormatCase{"PngPaletteTrns", {"-transparent", "white", "PNG8:trns.png"}},
        FormatCase{"PngInterlaced", {"-interlace", "PNG", "PNG24:interlaced.png"}},
        FormatCase{"JpegBaseline", Then(ToJpeg, {"baseline.jpg"})},
        FormatCase{"JpegProgressive", Then(ToJpeg, {"-interlace", "JPEG", "progressive.jpg"})},
        FormatCase{"JpegGrey", Then(ToJpeg, {"-colorspace", "Gray", "grey.jpg"})},
        FormatCase{"JpegCmyk", Then(ToJpeg, {"-colorspace", "CMYK", "cmyk.jpg"})}, FormatCase{"Gif", {"plain.gif"}},
        FormatCase{"GifInterlaced", {"-interlace", "GIF", "interlaced.gif"}},
        FormatCase{"GifTransparent", {"-transparent", "white", "transparent.gif"}},
        FormatCase{"GifAnimatedFirstFrame", {"(", "+clone", "-negate", ")", "animated.gif"}},
        FormatCase{"WebpLossless", {"-define", "webp:lossless=true", "lossless.webp"}},
        FormatCase{"WebpLosslessAlpha", {"-transparent", "white", "-define", "webp:lossless=true", "alpha.webp"}},
        FormatCase{"Bmp24Bit", {"BMP3:rgb.bmp"}},
        FormatCase{"Bmp8BitPalette", {"-type", "Palette", "BMP3:palette.bmp"}},
        FormatCase{"BmpAlpha", {"-transparent", "white", "BMP:alpha.bmp"}}));

// An 8 x 4 APNG whose default image is white and whose animation's first
// frame is black; the chunks between the header and the end are given.
std::string Apng(const std::string& chunks) {
  // acTL gives one frame and a play count of 0; the chunks passed in decide which image comes
  // first.
  const std::string header = BigEndian(8) + BigEndian(4) + std::string("\x08\x00\x00\x00\x00", 5);
  return PngSignature() + PngChunk("IHDR", header) + PngChunk("acTL", BigEndian(1) + BigEndian(0)) + chunks +
         PngChunk("IEND", "");
}

// A frame control: its number, size and place, then delays, disposal and blending.
std::string FrameControl(std::uint32_t number, std::uint32_t width, std::uint32_t height, std::uint32_t left) {
  // The top offset is always 0, and the six fixed bytes give every frame here the same delay,
  // disposal and blending.
  return PngChunk("fcTL", BigEndian(number) + BigEndian(width) + BigEndian(height) + BigEndian(left) + BigEndian(0) +
                              std::string("\x00\x01\x00\x0a\x00\x00", 6));
}

// An IDAT before any fcTL is the default image only, apart from the animation.
const std::string WhiteData = PngChunk("IDAT", GreyPngData(8, 4, 255));
// Its sequence number 1 follows fcTL number 0, as the case using it needs.
const std::string BlackFrameData = PngChunk("fdAT", BigEndian(1) + GreyPngData(8, 4, 0));

// The function makes the file's bytes; the lambdas in the table convert to it because none
// captures.
struct BrowserCase {
  const char* name;
  std::string (*make)(const TempFolder&);  // the file's bytes
  bool black;                              // what browsers show, else white
  const char* size = "8x4";
};
void PrintTo(const BrowserCase& c, std::ostream* os) { *os << c.name; }

class ReadAsBrowsersRead : public testing::TestWithParam<BrowserCase> {};

// Each picture gives the BMP of a plain picture of what browsers show.
TEST_P(ReadAsBrowsersRead, GiveWhatBrowsersShow) {
  const BrowserCase& c = GetParam();
  const TempFolder folder;
  // The expected picture is plain black or white of the case's size, converted with the same
  // threshold as the input.
  Magick(folder, {"-size", c.size, c.black ? "xc:black" : "xc:white", "PNG24:seen.png"});
  folder.Write("in", c.make(folder));
  ASSERT_EQ(Prepare(folder, {"seen.png", "--threshold", "128", "-o", "seen.bmp"}).ExitStatus, 0);
  const RunResult run = Prepare(folder, {"in", "--threshold", "128", "-o", "in.bmp"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(folder.Read("in.bmp"), folder.Read("seen.bmp"));
}

// Each pair of hex digits becomes one byte; an odd last digit is dropped.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// A 4 x 1 GIF with no colour table at all, its indices 0, 1, 2 and 3.
const std::string GifWithoutColours = FromHex("474946383961040001007000002c000000000400010000020344a815003b");

INSTANTIATE_TEST_SUITE_P(
    Table, ReadAsBrowsersRead,
    testing::Values(
        BrowserCase{"ApngFirstFrameAfterTheDefaultImage",
                    [](const TempFolder&) { return Apng(WhiteData + FrameControl(0, 8, 4, 0) + BlackFrameData); },
                    true},
        BrowserCase{"ApngWhoseDefaultImageIsTheFirstFrame",
                    [](const TempFolder&) {
                      // Here fcTL 0 comes before the IDAT, so the default image is itself the
                      // first frame and white is shown; the black frame after it, numbered 2 to
                      // follow fcTL 1, is a later frame.
                      return Apng(FrameControl(0, 8, 4, 0) + WhiteData + FrameControl(1, 8, 4, 0) +
                                  PngChunk("fdAT", BigEndian(2) + GreyPngData(8, 4, 0)));
                    },
                    false},
        BrowserCase{"ApngWhoseFirstFrameDoesNotCoverThePicture",
                    [](const TempFolder&) { return Apng(WhiteData + FrameControl(0, 4, 4, 4) + BlackFrameData); },
                    false},
        BrowserCase{"PngWithoutItsEnd",
                    [](const TempFolder&) {
                      // No IEND chunk follows the pixel data, and the black pixels are still
                      // expected.
                      return PngSignature() +
                             PngChunk("IHDR", BigEndian(8) + BigEndian(4) + std::string("\x08\x00\x00\x00\x00", 5)) +
                             PngChunk("IDAT", GreyPngData(8, 4, 0));
                    },
                    true},
        BrowserCase{"AnimatedWebp",
                    [](const TempFolder& folder) {
                      // The black frame is first and the white one second, so black is expected.
                      Magick(folder, {"-size", "8x4", "xc:black", "-size", "8x4", "xc:white", "-loop", "0", "-define",
                                      "webp:lossless=true", "animated.webp"});
                      return folder.Read("animated.webp").value_or("");
                    },
                    true},
        BrowserCase{"GifWithoutAColourTable", [](const TempFolder&) { return GifWithoutColours; }, true, "4x1"}));

// A GIF that ends anywhere after its first frame's last pixel gives that
// frame, as browsers show it; one that ends before is refused.
TEST(ReadAsBrowsersRead, GifEndingAfterItsFirstFramesPixels) {
  // 4 x 1: black, white, white, black, then the end code and codes that
  // nothing reads, all in one data block of seven bytes from offset 37.
  const std::string codes = std::string("\x04\x00\x01\x04\x01\x00\x05", 7) + std::string(10, '\0');
  // 13 bytes of header and screen, 12 of colour table and 10 of image descriptor end at offset 35,
  // before the image data whose block starts at 37.
  const std::string whole = std::string("GIF89a\x04\x00\x01\x00\x81\x00\x00", 13) +
                            std::string("\x00\x00\x00\xff\xff\xff\x00\x00\x00\x00\x00\x00", 12) +
                            std::string(",\x00\x00\x00\x00\x04\x00\x01\x00\x00", 10) + GifImageData(2, 3, codes) + ";";
  const TempFolder folder;
  folder.Write("whole.gif", whole);
  // With no -o the output is named after the input, whole.bmp.
  ASSERT_EQ(Prepare(folder, {"whole.gif", "--threshold", "128"}).ExitStatus, 0);
  // The last pixel's code ends in the block's third byte.
  for (const std::size_t size : {whole.size() - 1, whole.size() - 2, std::size_t{40}}) {
    folder.Write("cut.gif", whole.substr(0, size));
    const RunResult run = Prepare(folder, {"cut.gif", "--threshold", "128"});
    EXPECT_EQ(run.ExitStatus, 0) << size << ": " << run.Errors;
    EXPECT_EQ(folder.Read("cut.bmp"), folder.Read("whole.bmp")) << size;
  }
  // 39 bytes end at offset 38, one byte before the last pixel's code is complete, so this file
  // must be refused.
  folder.Write("short.gif", whole.substr(0, 39));
  const RunResult run = Prepare(folder, {"short.gif"});
  EXPECT_EQ(run.ExitStatus, 1);
  // rfind from position 0 tests that the message starts with this text.
  EXPECT_EQ(run.Errors.rfind("short.gif: corrupt or truncated picture (GIF: ", 0), 0u) << run.Errors;
}

// The same pixels stored two ways give the same bytes, whichever order the
// decoder hands them over in: noise with alpha, reduced and dithered, so
// that every grey level counts.
TEST(PictureFormats, SamePixelsGiveTheSameBytesHoweverStored) {
  const TempFolder folder;
  // The second plasma, made grey, becomes the first one's opacity, so alpha varies across the
  // picture.
  Magick(folder, {"-size",          "97x61",       "-seed",          "4",
                  "plasma:fractal", "(",           "-size",          "97x61",
                  "-seed",          "5",           "plasma:fractal", "-colorspace",
                  "Gray",           ")",           "-alpha",         "off",
                  "-compose",       "CopyOpacity", "-composite",     "PNG32:noise.png"});
  // 200 colours fit the 256 that a GIF and an 8-bit BMP palette can hold, so both store these
  // pixels exactly.
  Magick(folder, {"noise.png", "-alpha", "off", "-colors", "200", "PNG24:opaque.png"});
  const struct {
    const char* Plain;
    const char* Other;
    std::vector<std::string> Make;  // convert's arguments making Other from Plain
  } pairs[] = {
      {"noise.png", "interlaced.png", {"-interlace", "PNG", "PNG32:interlaced.png"}},
      {"opaque.png", "plain.gif", {"plain.gif"}},
      {"plain.gif", "interlaced.gif", {"-interlace", "GIF", "interlaced.gif"}},
      {"opaque.png", "rle8.bmp", {"-compress", "RLE", "BMP3:rle8.bmp"}},
      {"noise.png", "lossless.webp", {"-define", "webp:lossless=true", "-define", "webp:exact=true", "lossless.webp"}},
  };
  for (const auto& pair : pairs) {
    std::vector<std::string> make = pair.Make;
    make.insert(make.begin(), pair.Plain);
    Magick(folder, make);
    // The first set shrinks and dithers; the second enlarges, turns and lets black show through
    // the alpha.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--size", "40x30", "--dither", "atkinson"},
                                                    {"--size", "150x90", "--rotate", "90", "--background", "black"}}) {
      std::vector<std::string> plain{pair.Plain, "-o", "plain.bmp"}, other{pair.Other, "-o", "other.bmp"};
      plain.insert(plain.end(), options.begin(), options.end());
      other.insert(other.end(), options.begin(), options.end());
      ASSERT_EQ(Prepare(folder, plain).ExitStatus, 0) << pair.Plain;
      ASSERT_EQ(Prepare(folder, other).ExitStatus, 0) << pair.Other;
      // options[1] is the size, which tells the two sets apart in the message.
      EXPECT_EQ(folder.Read("other.bmp"), folder.Read("plain.bmp")) << pair.Other << " " << options[1];
    }
  }
}

// 16-bit samples are cut to their high byte, as browsers do: 0x10FF is 16
// (below 17, black), where rounding would give 17 (white).
TEST(PictureFormats, SixteenBitSamplesAreTruncated) {
  const TempFolder folder;
  // A binary PGM whose largest sample is 65535, so each sample takes two bytes, the high byte
  // first.
  std::string pgm = "P5 4 4 65535\n";
  for (int i = 0; i < 16; ++i) pgm += "\x10\xFF";
  folder.Write("deep.pgm", pgm);
  // -depth 16 keeps the samples at 16 bits in the PNG.
  Magick(folder, {"deep.pgm", "-depth", "16", "PNG:deep.png"});
  const RunResult run = Prepare(folder, {"deep.png", "--threshold", "17"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  const std::string bmp = folder.Read("deep.bmp").value_or("");
  // A 1-bit BMP's pixels start at 62, after the 14-byte file header, the 40-byte info header and a
  // palette of two 4-byte colours.
  ASSERT_GT(bmp.size(), 62u);
  // Each 4-pixel row fills the high nibble of one byte padded to 4, so row r is at 62 + 4r, and
  // all four bits must be clear.
  for (std::size_t row = 0; row < 4; ++row) EXPECT_EQ(bmp[62 + row * 4] & 0xF0, 0) << "row " << row;
}

TEST(PictureFormats, TransparencyShowsTheBackground) {
  const TempFolder folder;
  MakeReference(folder);
  Magick(folder, {"-size", "64x32", "xc:black", "PNG24:black.png"});
  Magick(folder, {"ref.png", "-transparent", "white", "PNG32:alpha.png"});
  ASSERT_EQ(Prepare(folder, {"black.png", "--threshold", "128"}).ExitStatus, 0);
  // The white made transparent shows the black background, so the whole picture must equal the
  // plain black one.
  const RunResult run = Prepare(folder, {"alpha.png", "--threshold", "128", "--background", "black"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(folder.Read("alpha.bmp"), folder.Read("black.bmp"));
}

// The JPEG with an EXIF block giving the orientation right after its start,
// in either byte order.
std::string WithOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
  // One 16-bit value in the chosen byte order.
  const auto two = [bigEndian](int value) {
    const char high = static_cast<char>(value >> 8), low = static_cast<char>(value);
    return bigEndian ? std::string{high, low} : std::string{low, high};
  };
  // A 32-bit value whose high half is always 0, so only values below 65536 fit, which covers every
  // one used here.
  const auto four = [&](int value) { return bigEndian ? two(0) + two(value) : two(value) + two(0); };
  // The header, then one directory of one entry: a single SHORT.
  const std::string tiff = (bigEndian ? std::string("MM") : std::string("II")) + two(42) + four(8) + two(1) +
                           two(0x0112) + two(3) + four(1) + two(orientation) + two(0) + four(0);
  // Six bytes "Exif\0\0" come before the TIFF header.
  const std::string app1 = std::string("Exif\0\0", 6) + tiff;
  // The length counts its own two bytes but not the marker: the TIFF part is 26 bytes, with the
  // prefix 32, giving 34.
  const int length = static_cast<int>(app1.size()) + 2;
  // It goes right after the two start bytes, so it is the file's first segment.
  return jpeg.substr(0, 2) + "\xff\xe1" + static_cast<char>(length >> 8) + static_cast<char>(length) + app1 +
         jpeg.substr(2);
}

// Each orientation's picture is stored turned back, so that every one is
// seen as the reference; the command's own turn comes after.
TEST(PictureFormats, JpegIsSeenAsItsExifOrientationSays) {
  const TempFolder folder;
  MakeReference(folder);
  // Each transform undoes its orientation, so a reader that applies the orientation sees the
  // reference; 6, for one, asks for a quarter turn clockwise, so it is stored turned -90.
  const std::pair<int, std::vector<std::string>> stored[] = {{1, {}},
                                                             {2, {"-flop"}},
                                                             {3, {"-rotate", "180"}},
                                                             {4, {"-flip"}},
                                                             {5, {"-transpose"}},
                                                             {6, {"-rotate", "-90"}},
                                                             {7, {"-transverse"}},
                                                             {8, {"-rotate", "90"}}};
  // When turned, the command's own turn and flip must come after the orientation's, and the
  // expected BMP is made from the reference with the same options.
  for (const bool turned : {false, true}) {
    std::vector<std::string> options{"--threshold", "128"};
    if (turned) options.insert(options.end(), {"--rotate", "90", "--flip-x"});
    const std::string expected = ReferenceBmp(folder, options);
    for (const auto& [orientation, undo] : stored) {
      std::vector<std::string> make{"ref.png"};
      make.insert(make.end(), undo.begin(), undo.end());
      make.insert(make.end(), {"-quality", "98", "stored.jpg"});
      Magick(folder, make);
      // Even orientations use big-endian and odd ones little-endian, so both byte orders are read.
      const bool bigEndian = orientation % 2 == 0;
      folder.Write("seen.jpg", WithOrientation(folder.Read("stored.jpg").value_or(""), orientation, bigEndian));
      std::vector<std::string> arguments{"seen.jpg"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      const RunResult run = Prepare(folder, arguments);
      ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
      EXPECT_EQ(folder.Read("seen.bmp"), expected) << "orientation " << orientation << (turned ? " turned" : "");
    }
  }
}

// A large JPEG is decoded at a reduced DCT scale: its full 4000 x 3000
// pixels alone would take 46 MiB.
TEST(LargePictures, JpegIsDecodedReduced) {
  const TempFolder folder;
  Magick(folder, {"-size", "4000x3000", "gradient:white-black", "-quality", "90", "big.jpg"});
  const RunResult run = Prepare(folder, {"big.jpg", "--size", "128x64", "--dither", "floyd-steinberg"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "big.bmp: written, 128 x 64 pixels\n");
  // 4000 x 3000 is 12,000,000 pixels, about 46 MiB at four bytes each, so a peak under 32 MiB
  // shows that the full size was never decoded.
  EXPECT_LT(run.PeakKilobytes, 32 * 1024);
}

// The output name, given or made, and what it must never be.
TEST(OutputFiles, ABmpInputGetsItsOwnOutputName) {
  const TempFolder folder;
  MakeReference(folder);
  Magick(folder, {"ref.png", "BMP3:logo.bmp"});
  const std::string logo = folder.Read("logo.bmp").value_or("");
  // The name made from logo.bmp would be the input itself, so the output goes to logo-1bit.bmp and
  // the input keeps its bytes.
  const RunResult run = Prepare(folder, {"logo.bmp"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(folder.Read("logo.bmp"), logo);
  EXPECT_TRUE(folder.Read("logo-1bit.bmp"));
}

struct RefusedOutputCase {
  const char* name;
  std::string output;
  void (*make)(const TempFolder&);
  std::string message;
  // The input given on the command line; the made output must differ from it.
  std::string input = "ref.png";
};
void PrintTo(const RefusedOutputCase& c, std::ostream* os) { *os << c.name; }

// A hard link, so "picture" is the same file as ref.png under another name.
void AsPicture(const TempFolder& f) { link((f / "ref.png").c_str(), (f / "picture").c_str()); }

class RefusedOutputs : public testing::TestWithParam<RefusedOutputCase> {};

// The input stays as it was, nothing new appears, and the run fails.
TEST_P(RefusedOutputs, LeaveEverythingAsItWas) {
  const RefusedOutputCase& c = GetParam();
  const TempFolder folder;
  MakeReference(folder);
  c.make(folder);
  // The folder's listing before the run, to show that the refused run adds nothing.
  const auto before = folder.Files();
  const RunResult run = Prepare(folder, {c.input, "-o", c.output});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.Errors, c.message + "\n");
  EXPECT_EQ(folder.Files(), before);
}

// The second case reaches the same file by a path that differs only in "./", so the refusal cannot
// rest on comparing names.
INSTANTIATE_TEST_SUITE_P(Table, RefusedOutputs,
                         testing::Values(
                             // A picture without an extension, as -o out.png is refused before any reading.
                             RefusedOutputCase{"TheInput", "picture", AsPicture, "picture: would write over the input",
                                               "picture"},
                             RefusedOutputCase{"TheInputByAnotherName", "./picture", AsPicture,
                                               "./picture: would write over the input", "picture"}));

struct MessageCase {
  const char* locale;
  std::vector<std::string> arguments;
  int status;
  std::string errors;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.locale << ' ' << c.errors; }

class Messages : public testing::TestWithParam<MessageCase> {};

// Messages go to standard error only; standard output stays empty.
TEST_P(Messages, NameTheFileAndTheReasonInTheLocalesLanguage) {
  const MessageCase& c = GetParam();
  const TempFolder folder;
  const RunResult run = Prepare(folder, c.arguments, InLocale(c.locale));
  EXPECT_EQ(run.ExitStatus, c.status);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, c.errors);
}

// A file that cannot be read gives status 1; a wrong command line gives 2 and a line pointing to
// --help. Under ja_JP.SJIS the expected text is converted to Shift_JIS bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, Messages,
    testing::Values(
        MessageCase{"C", {"gone.png"}, 1, "gone.png: no such file\n"},
        MessageCase{"ja_JP.UTF-8", {"gone.png"}, 1, "gone.png: ファイルがありません\n"},
        MessageCase{"ja_JP.SJIS", {"gone.png"}, 1, Sjis("gone.png: ファイルがありません\n")},
        MessageCase{"C",
                    {"x.png", "--rotate", "45"},
                    2,
                    "--rotate wants 0, 90, 180 or 270: 45\n"
                    "Try 'talvorin-prepare --help' for more information.\n"},
        MessageCase{
            "C",
            {"x.png", "-o", "x.png"},
            2,
            "-o x.png: talvorin-prepare writes BMP, a C header or XBM only; give a name ending in .bmp, .h or .xbm\n"
            "Try 'talvorin-prepare --help' for more information.\n"},
        MessageCase{"ja_JP.UTF-8",
                    {},
                    2,
                    "画像ファイルが指定されていません\n詳しくは 'talvorin-prepare --help' を実行してください。\n"}));

struct OutputMessageCase {
  const char* locale;
  const char* output;  // beside a read-only out.bmp
  std::string errors;
};
void PrintTo(const OutputMessageCase& c, std::ostream* os) { *os << c.locale << ' ' << c.output; }

class OutputMessages : public testing::TestWithParam<OutputMessageCase> {};

// The same reason in either language, from the system's error number.
TEST_P(OutputMessages, SayWhyTheOutputWasNotWritten) {
  const OutputMessageCase& c = GetParam();
  const TempFolder folder;
  // The folder and p.bmp must be reachable by the unprivileged user, while out.bmp is read-only.
  chmod(folder.Path().c_str(), 0755);
  folder.Write("p.bmp", Checkerboard);
  chmod((folder / "p.bmp").c_str(), 0644);
  folder.Write("out.bmp", "old");
  chmod((folder / "out.bmp").c_str(), 0444);
  RunOptions options = InLocale(c.locale);
  // The run drops privileges because root would write past the read-only mode.
  options.Unprivileged = true;
  const RunResult run = Prepare(folder, {"p.bmp", "-o", c.output}, options);
  // These statuses mean the run never reached the tool, so there is nothing to check.
  if (run.ExitStatus == CannotDropPrivileges || run.ExitStatus == CannotEnterFolder || run.ExitStatus == CannotStart) {
    GTEST_SKIP() << "the user nobody cannot run the program from here (status " << run.ExitStatus << ")";
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Errors, c.errors);
  // A refused write leaves the old contents in place.
  EXPECT_EQ(folder.Read("out.bmp"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputMessages,
    testing::Values(
        OutputMessageCase{"C", "no/out.bmp", "no/out.bmp: cannot write (no such folder)\n"},
        OutputMessageCase{"ja_JP.UTF-8", "no/out.bmp", "no/out.bmp: 書き込めません (フォルダがありません)\n"},
        OutputMessageCase{"ja_JP.SJIS", "no/out.bmp", Sjis("no/out.bmp: 書き込めません (フォルダがありません)\n")},
        OutputMessageCase{"C", "out.bmp", "out.bmp: cannot write (permission denied)\n"},
        OutputMessageCase{"ja_JP.UTF-8", "out.bmp", "out.bmp: 書き込めません (アクセスが拒否されました)\n"}));

// A file this reader cannot take is told apart from a damaged one, in
// either language.
TEST(Messages, TellAnUnsupportedPictureFromADamagedOne) {
  const TempFolder folder;
  // Compression 1 with 24 bits per pixel is a pairing this reader does not take, which must be
  // reported as unsupported and not as damage.
  folder.Write("rle24.bmp", MakeBmp({.BitCount = 24, .Palette = {}, .Compression = 1}));
  // 100 bytes keep the headers but cut off most of the 64 x 64 pixels.
  folder.Write("cut.bmp", MakeBmp({.Width = 64, .Height = 64}).substr(0, 100));
  // The PNG signature, then 40 bytes that are no valid chunk.
  folder.Write("bad.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
  const struct {
    const char* File;
    const char* English;
    const char* Japanese;
  } cases[] = {
      {"rle24.bmp", "rle24.bmp: unsupported picture (", "rle24.bmp: 対応していない画像です ("},
      {"cut.bmp", "cut.bmp: corrupt or truncated picture (", "cut.bmp: 画像が壊れているか途中で切れています ("},
      {"bad.png", "bad.png: corrupt or truncated picture (", "bad.png: 画像が壊れているか途中で切れています ("},
  };
  for (const auto& c : cases) {
    // Each file is read once in each language, and only the start of the message is compared,
    // since the reason in brackets comes from the decoder.
    for (const auto& [locale, expected] : {std::pair{"C.UTF-8", c.English}, std::pair{"ja_JP.UTF-8", c.Japanese}}) {
      const RunResult run = Prepare(folder, {c.File}, InLocale(locale));
      EXPECT_EQ(run.ExitStatus, 1) << c.File;
      EXPECT_EQ(run.Errors.rfind(expected, 0), 0u) << locale << ": " << run.Errors;
    }
  }
}

TEST(Messages, HelpAndVersionGoToStandardOutput) {
  const TempFolder folder;
  const RunResult help = Prepare(folder, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_EQ(help.Errors, "");
  EXPECT_EQ(help.Output.rfind("Usage: talvorin-prepare PICTURE [options]\n", 0), 0u);
  const RunResult version = Prepare(folder, {"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  // The version is the one the build defines, so the test follows it without change.
  EXPECT_EQ(version.Output, "talvorin-prepare " TALVORIN_VERSION "\n");
}

}  // namespace
