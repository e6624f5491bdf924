// Broken, hostile and odd inputs: each converts or fails with status 1 and
// a message naming the file, and none crashes, hangs or leaves output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/large_pictures.h"
#include "tests/support/run_program.h"

namespace {

RunResult Prepare(const TempFolder& folder, const std::string& input, std::vector<std::string> options = {}) {
  RunOptions english;
  english.Locale = {{"LANG", "C.UTF-8"}, {"LC_MESSAGES", ""}};
  const bool animation = std::find(options.begin(), options.end(), "--animation") != options.end();
  options.insert(options.begin(), {TALVORIN_PREPARE_EXECUTABLE, input, "-o", animation ? "out.h" : "out.bmp"});
  return RunProgram(options, folder.Path(), english);
}

std::string Made(const TempFolder& folder, const std::vector<std::string>& arguments, const std::string& name) {
  std::vector<std::string> words{"convert", "-size", "96x64", "gradient:white-black"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  words.push_back(name);
  EXPECT_EQ(RunProgram(words, folder.Path()).ExitStatus, 0);
  // ImageMagick's "BMP3:name" writes "name".
  return folder.Read(name.substr(name.find(':') + 1)).value_or("");
}

// A PNG whose header claims 60000 x 60000 RGBA pixels, with a few bytes of
// image data after it.
std::string HugePng() {
  const std::string header = BigEndian(60000) + BigEndian(60000) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", "\x78\x9c\x03\x00") +
         PngChunk("IEND", "");
}

// A GIF whose logical screen claims 65535 x 65535.
std::string HugeGif() { return std::string("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13) + ";"; }

// A BMP of no columns whose header claims a great many rows.
std::string ManyRowsOfNoWidth(BmpHeader header, std::size_t heightAt, std::string_view height) {
  std::string bmp = MakeBmp({.Width = 0, .Height = 1, .Header = header});
  return bmp.replace(heightAt, height.size(), height);
}

std::string Truncated(std::string bytes) { return bytes.substr(0, bytes.size() / 2); }

// Garbage over the middle half, headers kept.
std::string Corrupted(std::string bytes) {
  for (std::size_t i = bytes.size() / 4; i < bytes.size() * 3 / 4; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

struct BadCase {
  const char* name;
  std::function<void(const TempFolder&)> make;  // makes "in"
  // Empty when the input may also convert; otherwise the message.
  std::string message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::function<void(const TempFolder&)> Picture(std::vector<std::string> arguments, std::string name,
                                               std::string (*spoil)(std::string)) {
  return [=](const TempFolder& folder) { folder.Write("in", spoil(Made(folder, arguments, name))); };
}

std::function<void(const TempFolder&)> Bytes(std::string bytes) {
  return [=](const TempFolder& folder) { folder.Write("in", bytes); };
}

class BadInputs : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputs, FailCleanly) {
  const BadCase& c = GetParam();
  const TempFolder folder;
  c.make(folder);
  const RunResult run = Prepare(folder, "in");
  EXPECT_EQ(run.Signal, 0);
  EXPECT_LT(run.PeakKilobytes, 64 * 1024);
  if (run.ExitStatus == 0 && c.message.empty()) return;
  EXPECT_EQ(run.ExitStatus, 1) << run.Errors;
  EXPECT_EQ(run.Errors.substr(0, c.message.size()), c.message);
  EXPECT_EQ(run.Errors.back(), '\n');
  EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line";
  EXPECT_FALSE(folder.Read("out.bmp"));
}

const std::string Corrupt = "in: corrupt or truncated picture (";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        BadCase{"TruncatedPng", Picture({}, "p.png", Truncated), Corrupt + "PNG: "},
        BadCase{"TruncatedInterlacedPng", Picture({"-interlace", "PNG"}, "p.png", Truncated), Corrupt + "PNG: "},
        BadCase{"CorruptPng", Picture({}, "p.png", Corrupted), Corrupt + "PNG: "},
        BadCase{"TruncatedJpeg", Picture({}, "p.jpg", Truncated), Corrupt + "JPEG: "},
        BadCase{"TruncatedProgressiveJpeg", Picture({"-interlace", "JPEG"}, "p.jpg", Truncated), Corrupt + "JPEG: "},
        BadCase{"CorruptJpeg", Picture({}, "p.jpg", Corrupted), ""},
        BadCase{"TruncatedCmykJpeg", Picture({"-colorspace", "CMYK"}, "p.jpg", Truncated), Corrupt + "JPEG: "},
        BadCase{"TruncatedGif", Picture({}, "p.gif", Truncated), Corrupt + "GIF: "},
        BadCase{"CorruptGif", Picture({}, "p.gif", Corrupted), ""},
        BadCase{"TruncatedWebp", Picture({"-define", "webp:lossless=true"}, "p.webp", Truncated), Corrupt + "WebP: "},
        BadCase{"CorruptWebp", Picture({"-define", "webp:lossless=true"}, "p.webp", Corrupted), Corrupt + "WebP: "},
        BadCase{"TruncatedLossyWebp", Picture({}, "p.webp", Truncated), Corrupt + "WebP: "},
        BadCase{"TruncatedBmp", Picture({}, "BMP3:p.bmp", Truncated), "in: "},
        BadCase{"CorruptBmp", Picture({"-compress", "RLE", "-colors", "16"}, "BMP3:p.bmp", Corrupted), ""},
        BadCase{"BmpOfNoWidth", Bytes(MakeBmp({.Width = 0, .Height = 5, .BitCount = 24, .Palette = {}})),
                "in: corrupt or truncated picture (the picture has no pixels)"},
        BadCase{"BmpOfNoWidthAndManyRows",
                Bytes(ManyRowsOfNoWidth(BmpHeader::Info, 22, std::string("\x00\x00\x00\x40", 4))),
                "in: corrupt or truncated picture (the picture has no pixels)"},
        BadCase{"CoreBmpOfNoWidthAndManyRows", Bytes(ManyRowsOfNoWidth(BmpHeader::Core, 20, "\xff\xff")),
                "in: corrupt or truncated picture (the picture has no pixels)"},
        BadCase{"ZeroBytes", Bytes(""), "in: not a PNG, JPEG, GIF, WebP or BMP picture"},
        BadCase{"NotAPicture", Bytes("#include <stdio.h>\n"), "in: not a PNG, JPEG, GIF, WebP or BMP picture"},
        BadCase{"OnlyThePngSignature", Bytes(std::string("\x89PNG\r\n\x1a\n", 8)), Corrupt + "PNG: "},
        BadCase{"OnlyTheJpegStart", Bytes("\xff\xd8\xff"), Corrupt + "JPEG: "},
        BadCase{"HugePngHeader", Bytes(HugePng()),
                "in: picture too large to decode safely (60000 x 60000 pixels, more than 100000000)"},
        BadCase{"HugeGifScreen", Bytes(HugeGif()),
                "in: picture too large to decode safely (65535 x 65535 pixels, more than 100000000)"},
        BadCase{"AFolder", [](const TempFolder& f) { mkdir((f / "in").c_str(), 0755); }, "in: not a regular file"}));

// 10000 x 10000 pictures, small files: memory follows the result, not the
// picture, so each is converted within 64 MiB, the file included, or
// refused before its pixels are decoded.
struct LargeCase {
  const char* name;
  std::function<void(const TempFolder&)> make;  // makes "in"
  std::vector<std::string> options;
  std::string refusal{};  // empty when it converts
};
void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

// A 10000 x 10000 picture that the encoders make in a process of their own,
// whose memory the tool's peak then never includes.
std::function<void(const TempFolder&)> Encoded(std::string kind) {
  return [=](const TempFolder& folder) {
    const std::string side = std::to_string(LargeSide);
    ASSERT_EQ(RunProgram({MAKE_LARGE_PICTURE, kind, side, side, "in"}, folder.Path()).ExitStatus, 0);
  };
}

// Under AddressSanitizer a process's peak also holds the sanitizer's shadow
// memory and the freed blocks it keeps back, so the bound is checked by the
// builds without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PeakIsTheTools = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PeakIsTheTools = false;
#else
constexpr bool PeakIsTheTools = true;
#endif
#else
constexpr bool PeakIsTheTools = true;
#endif

class HugeClaims : public testing::TestWithParam<LargeCase> {};

TEST_P(HugeClaims, TakeLittleMemory) {
  const LargeCase& c = GetParam();
  const TempFolder folder;
  c.make(folder);
  const RunResult run = Prepare(folder, "in", c.options);
  if (PeakIsTheTools) {
    EXPECT_LT(run.PeakKilobytes, 64 * 1024);
  }
  if (c.refusal.empty()) {
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_TRUE(folder.Read("out.bmp"));
  } else {
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Errors, c.refusal);
    EXPECT_FALSE(folder.Read("out.bmp") || folder.Read("out.h"));
  }
}

const std::vector<std::string> Small = {"--size", "128x64"};
const std::vector<std::string> Animation = {"--animation"};

// Headers with a side of 0 and the other as large as the format allows.
std::string PngOfNoWidth() {
  const std::string header = BigEndian(0) + BigEndian(0x7FFFFFFF) + std::string("\x08\x06\x00\x00\x00", 5);
  return PngSignature() + PngChunk("IHDR", header) + PngChunk("IDAT", "\x78\x9c\x03\x00") + PngChunk("IEND", "");
}
std::string GifFrameOfNoHeight() {
  return std::string("GIF89a\x00\x00\x00\x00\x00\x00\x00", 13) + "," + std::string(4, '\0') + "\xff\xff" +
         std::string("\x00\x00\x00", 3) + GifImageData(2, 3, "\x05") + ";";
}
// A baseline frame of one grey component, then the start of its scan.
std::string JpegOfNoHeight() {
  return std::string("\xff\xd8\xff\xc0\x00\x0b\x08\x00\x00\xff\xff\x01\x01\x11\x00", 15) +
         std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
}

// An animated WebP whose canvas claims 65536 x 65535 pixels, then 80 MiB
// of zeros (a sparse file) that need never be read: its size alone
// refuses it.
void AnimatedWebpOfHugeCanvas(const TempFolder& folder) {
  const std::string vp8x = std::string("VP8X\x0a\x00\x00\x00\x02\x00\x00\x00\xff\xff\x00\xfe\xff\x00", 18);
  const std::string anim = std::string("ANIM\x06\x00\x00\x00", 8) + std::string(6, '\0');
  const std::string header = "RIFF" + std::string("\x24\x00\x00\x00", 4) + "WEBP" + vp8x + anim;
  folder.Write("in", header);
  std::filesystem::resize_file(folder / "in", header.size() + (80u << 20));
}

const std::string NoPixels = "in: corrupt or truncated picture (the picture has no pixels)\n";

INSTANTIATE_TEST_SUITE_P(
    Table, HugeClaims,
    testing::Values(
        LargeCase{"Rle8Bmp", Bytes(LargeRle8Bmp()), Small}, LargeCase{"Png", Encoded("png"), Small},
        LargeCase{"InterlacedPng", Encoded("interlaced-png"), Small},
        LargeCase{"LossyWebp", Encoded("lossy-webp"), Small},
        LargeCase{"LosslessWebpHeader", Bytes(LargeLosslessWebpHeader()), Small,
                  "in: picture too large to decode safely (10000 x 10000 pixels, more than 4000000)\n"},
        LargeCase{"GifScreen", Bytes(GifOfLargeScreen()), Small},
        LargeCase{"JpegUnscaled", Encoded("grey-jpeg"), {"--scale", "none"}},
        LargeCase{"OneBitBmpOfNoHeight", Bytes(ClaimingBmp(2'000'000'000, 0, 1)), {}, NoPixels},
        LargeCase{"TrueColourBmpOfNoHeight", Bytes(ClaimingBmp(1'000'000'000, 0, 24)), {}, NoPixels},
        LargeCase{
            "Rle8BmpOfNoHeight", Bytes(ClaimingBmp(1'000'000'000, 0, 8, 1, std::string("\x00\x01", 2))), {}, NoPixels},
        LargeCase{
            "Rle4BmpOfNoWidth", Bytes(ClaimingBmp(0, 2'000'000'000, 4, 2, std::string("\x00\x01", 2))), {}, NoPixels},
        LargeCase{"TopDownBmpOfNoWidth", Bytes(ClaimingBmp(0, -2'000'000'000, 32)), {}, NoPixels},
        LargeCase{"PngOfNoWidth", Bytes(PngOfNoWidth()), {}, Corrupt + "PNG: Invalid IHDR data)\n"},
        LargeCase{"GifFrameOfNoHeight", Bytes(GifFrameOfNoHeight()), {}, NoPixels},
        LargeCase{"AnimatedWebpCanvas",
                  AnimatedWebpOfHugeCanvas,
                  {},
                  "in: picture too large to decode safely (65536 x 65535 pixels, more than 100000000)\n"},
        // Animations hold two composed frames: their canvas is bounded
        // more tightly, and so is the count of frames.
        LargeCase{"AnimationOfGifScreen", Bytes(GifOfLargeScreen()), Animation,
                  "in: picture too large to decode safely (10000 x 10000 pixels, more than 4000000)\n"},
        LargeCase{"AnimationOfManyFrames", Bytes(GifOfManyFrames(10000)), Animation,
                  "in: picture too large to decode safely (more than 1000 frames)\n"},
        LargeCase{"AnimationOfWebpCanvas", AnimatedWebpOfHugeCanvas, Animation,
                  "in: picture too large to decode safely (65536 x 65535 pixels, more than 4000000)\n"},
        LargeCase{
            "JpegOfNoHeight", Bytes(JpegOfNoHeight()), {}, Corrupt + "JPEG: Empty JPEG image (DNL not supported))\n"}));

}  // namespace
