// talvorin-prepare --animation over animations that ImageMagick and
// img2webp make at test time: each frame the player draws from the header
// equals the frame as another program composes it, prepared as a still.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "talvorin_draw.h"
#include "tests/support/large_pictures.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

RunResult Prepare(const TempFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TALVORIN_PREPARE_EXECUTABLE);
  RunOptions options;
  options.Locale = {{"LC_ALL", "C.UTF-8"}};
  return RunProgram(arguments, folder.Path(), options);
}

void Make(const TempFolder& folder, const std::vector<std::string>& words) {
  const RunResult made = RunProgram(words, folder.Path());
  ASSERT_EQ(made.ExitStatus, 0) << words.front() << ": " << made.Errors;
}

// The bytes of the header's array.
Bytes ArrayOf(const std::string& header) {
  Bytes bytes;
  const std::size_t start = header.find("= {"), end = header.find("};");
  for (std::size_t at = header.find("0x", start); at < end; at = header.find("0x", at + 2)) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(header.substr(at + 2, 2), nullptr, 16)));
  }
  return bytes;
}

Bytes HeaderArray(const TempFolder& folder, const std::string& name) { return ArrayOf(folder.Read(name).value()); }

struct Played {
  std::vector<Bytes> Frames;  // each in the page layout
  std::vector<unsigned> DurationsMs;
};

// Every frame of one loop, drawn by the player at 0, 0 into a buffer the
// animation's size.
Played Play(const Bytes& table, int width, int height, int frames) {
  Played played;
  Bytes buffer(static_cast<std::size_t>(width * ((height + 7) / 8)), 0);
  talvorin_anim player;
  talvorin_anim_start(&player, table.data());
  for (int i = 0; i < frames; ++i) {
    played.DurationsMs.push_back(
        talvorin_anim_next(&player, buffer.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0));
    played.Frames.push_back(buffer);
  }
  return played;
}

// What the command prepares from each picture as a still, in the page
// layout (its MMP bytes less the 4-byte size).
Bytes PreparedStill(const TempFolder& folder, const std::string& picture, const std::vector<std::string>& options) {
  std::vector<std::string> arguments{picture, "-o", "still.h"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const RunResult run = Prepare(folder, arguments);
  EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
  Bytes bytes = HeaderArray(folder, "still.h");
  bytes.erase(bytes.begin(), bytes.begin() + 4);
  return bytes;
}

std::string Define(const std::string& header, const std::string& name) {
  const std::size_t at = header.find("#define " + name + " ");
  return at == std::string::npos ? ""
                                 : header.substr(at + name.size() + 9, header.find('\n', at) - at - name.size() - 9);
}

// Plays out.h and compares frame for frame with the reference pictures
// ref-0.png, ref-1.png, ... prepared as stills, and with the durations.
void ExpectFramesOf(const TempFolder& folder, int width, int height, const std::vector<unsigned>& durationsMs,
                    const std::vector<std::string>& options) {
  const std::string header = folder.Read("out.h").value();
  const int frames = static_cast<int>(durationsMs.size());
  ASSERT_EQ(Define(header, "OUT_FRAMES"), std::to_string(frames));
  ASSERT_EQ(Define(header, "OUT_WIDTH"), std::to_string(width));
  ASSERT_EQ(Define(header, "OUT_HEIGHT"), std::to_string(height));
  const Played played = Play(ArrayOf(header), width, height, frames);
  EXPECT_EQ(played.DurationsMs, durationsMs);
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(played.Frames[static_cast<std::size_t>(i)],
              PreparedStill(folder, "ref-" + std::to_string(i) + ".png", options))
        << "frame " << i;
  }
}

const std::vector<std::string> Fixed = {"--threshold", "128"};

// A 32 x 16 GIF whose frames use every disposal method, transparency and
// frames smaller than the screen at offsets, one reaching past it.
void MakeDisposalGif(const TempFolder& folder) {
  Make(folder, {"convert", "-size", "32x16", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 31,3", "base.png"});
  Make(folder, {"convert", "-size", "8x8", "xc:none", "-fill", "black", "-draw", "rectangle 0,0 3,7", "-fill", "grey20",
                "-draw", "point 6,6", "half.png"});
  Make(folder, {"convert", "-size", "8x8", "xc:black", "-fill", "white", "-draw", "rectangle 2,2 5,5", "ring.png"});
  Make(folder,
       {"convert",  "-dispose",   "none",        "-delay",     "10",         "-page",     "32x16+0+0", "base.png",
        "-dispose", "background", "-delay",      "0",          "-page",      "32x16+4+4", "half.png",  "-dispose",
        "previous", "-delay",     "1",           "-page",      "32x16+12+0", "ring.png",  "-dispose",  "undefined",
        "-delay",   "25",         "-page",       "32x16+20+8", "half.png",   "-dispose",  "none",      "-delay",
        "7",        "-page",      "32x16+28+10", "ring.png",   "-page",      "32x16+0+8", "half.png",  "in.gif"});
  Make(folder, {"convert", "in.gif", "-coalesce", "+repage", "-background", "white", "ref-%d.png"});
}

TEST(AnimationCommand, GifPlaysAsCoalesced) {
  const TempFolder folder;
  MakeDisposalGif(folder);
  const RunResult run = Prepare(folder, {"--animation", "in.gif", "-o", "out.h", "--threshold", "128"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "out.h: written, 32 x 16 pixels, 6 frames\n");
  // 0 and 1 hundredths play as 100 ms; the last frame keeps the delay before.
  ExpectFramesOf(folder, 32, 16, {100, 100, 100, 250, 70, 70}, Fixed);
}

// The same options act on every frame as on a still.
TEST(AnimationCommand, EachFrameTakesTheStillsOptions) {
  const TempFolder folder;
  MakeDisposalGif(folder);
  const std::vector<std::string> options = {"--size",   "24x24",   "--rotate",    "90", "--invert",
                                            "--dither", "ordered", "--threshold", "100"};
  std::vector<std::string> arguments = {"--animation", "in.gif", "-o", "out.h"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const RunResult run = Prepare(folder, arguments);
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  ExpectFramesOf(folder, 24, 24, {100, 100, 100, 250, 70, 70}, options);
}

// A GIF cut inside its fourth frame gives the three before it, and says so.
TEST(AnimationCommand, CutGifGivesTheWholeFramesBefore) {
  const TempFolder folder;
  MakeDisposalGif(folder);
  Make(folder, {"convert", "in.gif[0-3]", "four.gif"});
  const std::string four = folder.Read("four.gif").value();
  folder.Write("in.gif", four.substr(0, four.size() - 6));
  const RunResult run = Prepare(folder, {"--animation", "in.gif", "-o", "out.h", "--threshold", "128"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_NE(run.Errors.find("in.gif: damaged after frame 3; the frames before it are kept (GIF: "), std::string::npos)
      << run.Errors;
  ExpectFramesOf(folder, 32, 16, {100, 100, 100}, Fixed);
}

// img2webp stores only what changes and blends it: libwebp composes the
// frames back into the pictures it was given.
TEST(AnimationCommand, WebpPlaysItsPictures) {
  const TempFolder folder;
  for (int i = 0; i < 4; ++i) {
    const std::string x = std::to_string(4 + 6 * i);
    Make(folder,
         {"convert", "-size", "40x24", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 39,5", "-fill", "grey30",
          "-draw", "rectangle " + x + ",10 " + std::to_string(9 + 6 * i) + ",20", "ref-" + std::to_string(i) + ".png"});
  }
  Make(folder, {"img2webp", "-lossless", "-d", "80", "ref-0.png", "ref-1.png", "-d", "150", "ref-2.png", "ref-3.png",
                "-o", "in.webp"});
  const RunResult run = Prepare(folder, {"--animation", "in.webp", "-o", "out.h", "--threshold", "128"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  ExpectFramesOf(folder, 40, 24, {80, 80, 150, 150}, Fixed);
}

// Several pictures are one frame each, shown --delay ms; a picture of
// another size is fitted into the first one's.
TEST(AnimationCommand, SeveralPicturesAreFramesInOrder) {
  const TempFolder folder;
  Make(folder, {"convert", "-size", "16x8", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 7,7", "ref-0.png"});
  Make(folder, {"convert", "-size", "16x8", "xc:black", "ref-1.png"});
  Make(folder, {"convert", "-size", "32x16", "xc:white", "-fill", "black", "-draw", "rectangle 16,0 31,15", "big.png"});
  Make(folder, {"convert", "big.png", "-resize", "16x8", "ref-2.png"});
  const RunResult run =
      Prepare(folder, {"--animation", "ref-0.png", "ref-1.png", "big.png", "--delay", "250", "-o", "out.h"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  ExpectFramesOf(folder, 16, 8, {250, 250, 250}, {});
}

// A dot moving over a still grey gradient: with error diffusion the
// gradient's bits stay as they are, frame after frame.
TEST(AnimationCommand, StillPartsDoNotShimmer) {
  for (const std::string dither : {"floyd-steinberg", "atkinson", "none"}) {
    const TempFolder folder;
    std::vector<std::string> arguments = {"--animation", "-o", "out.h", "--dither", dither};
    for (int i = 0; i < 5; ++i) {
      const std::string x = std::to_string(2 + 5 * i), name = "f" + std::to_string(i) + ".png";
      Make(folder, {"convert", "-size", "16x32", "gradient:white-black", "-rotate", "90", "-fill", "black", "-draw",
                    "rectangle " + x + ",3 " + std::to_string(3 + 5 * i) + ",4", name});
      arguments.push_back(name);
    }
    const RunResult run = Prepare(folder, arguments);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const Played played = Play(HeaderArray(folder, "out.h"), 32, 16, 5);
    // Bits of rows 8 to 15 (the second band) never see the dot.
    for (int i = 1; i < 5; ++i) {
      EXPECT_TRUE(std::equal(played.Frames[0].begin() + 32, played.Frames[0].end(),
                             played.Frames[static_cast<std::size_t>(i)].begin() + 32))
          << dither << ", frame " << i;
    }
    // In the first band, all but the columns the dot crosses.
    for (int i = 1; i < 5; ++i) {
      for (int column = 0; column < 32; ++column) {
        const bool dotted = column >= 2 && column <= 23 && (column - 2) % 5 <= 1;
        if (!dotted) {
          EXPECT_EQ(played.Frames[0][static_cast<std::size_t>(column)],
                    played.Frames[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)])
              << dither << ", frame " << i << ", column " << column;
        }
      }
    }
  }
}

// An APNG made byte by byte: 16 x 8 RGBA, each pixel black, white or
// transparent, so that composing needs no rounding.
enum Pixel : unsigned char { Clear, Black, White };

struct ApngFrame {
  int x, y, width, height;
  int delayNumerator, delayDenominator;
  int dispose, blend;
  Pixel (*pixel)(int x, int y);
};

std::string RgbaPngData(int width, int height, const std::vector<Pixel>& pixels) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const Pixel p = pixels[static_cast<std::size_t>(y * width + x)];
      const char level = p == White ? '\xff' : '\0';
      raw += std::string(3, level) + (p == Clear ? '\0' : '\xff');
    }
  }
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const auto size = static_cast<std::uint32_t>(raw.size());
  return std::string("\x78\x01\x01", 3) + static_cast<char>(size) + static_cast<char>(size >> 8) +
         static_cast<char>(~size) + static_cast<char>(~size >> 8) + raw + BigEndian(b << 16 | a);
}

std::string Ihdr(int width, int height) {
  return PngChunk("IHDR", BigEndian(static_cast<std::uint32_t>(width)) + BigEndian(static_cast<std::uint32_t>(height)) +
                              std::string("\x08\x06\x00\x00\x00", 5));
}

std::string Short(int value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

std::string Apng(int width, int height, const std::vector<ApngFrame>& frames) {
  std::string file = PngSignature() + Ihdr(width, height) +
                     PngChunk("acTL", BigEndian(static_cast<std::uint32_t>(frames.size())) + BigEndian(0));
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ApngFrame& f = frames[i];
    std::vector<Pixel> pixels;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) pixels.push_back(f.pixel(x, y));
    }
    const auto u = [](int v) { return BigEndian(static_cast<std::uint32_t>(v)); };
    file += PngChunk("fcTL", u(static_cast<int>(sequence++)) + u(f.width) + u(f.height) + u(f.x) + u(f.y) +
                                 Short(f.delayNumerator) + Short(f.delayDenominator) + static_cast<char>(f.dispose) +
                                 static_cast<char>(f.blend));
    const std::string data = RgbaPngData(f.width, f.height, pixels);
    file += i == 0 ? PngChunk("IDAT", data) : PngChunk("fdAT", u(static_cast<int>(sequence++)) + data);
  }
  return file + PngChunk("IEND", "");
}

// The frames composed plainly, as the format describes it.
std::vector<std::vector<Pixel>> Composed(int width, int height, const std::vector<ApngFrame>& frames) {
  std::vector<std::vector<Pixel>> shown;
  std::vector<Pixel> canvas(static_cast<std::size_t>(width * height), Clear);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ApngFrame& f = frames[i];
    const std::vector<Pixel> before = canvas;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        const Pixel p = f.pixel(x, y);
        if (f.blend == 0 || p != Clear) canvas[static_cast<std::size_t>((f.y + y) * width + f.x + x)] = p;
      }
    }
    shown.push_back(canvas);
    if (f.dispose == 2 && i > 0) {
      canvas = before;
    } else if (f.dispose != 0) {
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) canvas[static_cast<std::size_t>((f.y + y) * width + f.x + x)] = Clear;
      }
    }
  }
  return shown;
}

const std::vector<ApngFrame> ApngFrames = {
    {0, 0, 16, 8, 1, 10, 0, 0, [](int x, int) { return x < 4 ? Black : White; }},
    {4, 0, 8, 8, 20, 100, 1, 1, [](int x, int) { return x < 4 ? Black : Clear; }},
    {12, 4, 4, 4, 3, 0, 2, 0, [](int, int) { return Black; }},
    {8, 4, 8, 4, 50, 1000, 0, 0, [](int, int) { return Clear; }},
    {0, 0, 8, 8, 1, 1, 1, 1, [](int x, int y) { return (x + y) % 2 ? Black : Clear; }},
    {2, 2, 4, 4, 7, 100, 0, 1, [](int x, int) { return x % 2 ? White : Clear; }},
};

// Every dispose and blend operation, against the plain composition.
TEST(AnimationCommand, ApngPlaysAsComposed) {
  const TempFolder folder;
  folder.Write("in.png", Apng(16, 8, ApngFrames));
  const auto shown = Composed(16, 8, ApngFrames);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    folder.Write("ref-" + std::to_string(i) + ".png",
                 PngSignature() + Ihdr(16, 8) + PngChunk("IDAT", RgbaPngData(16, 8, shown[i])) + PngChunk("IEND", ""));
  }
  const RunResult run = Prepare(folder, {"--animation", "in.png", "-o", "out.h", "--threshold", "128"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  // A denominator of 0 counts hundredths.
  ExpectFramesOf(folder, 16, 8, {100, 200, 30, 50, 1000, 70}, Fixed);
}

// A frame outside the canvas ends the animation there: the frames before
// it are kept, and the message says why.
TEST(AnimationCommand, ApngFrameOutsideTheCanvasEndsIt) {
  const TempFolder folder;
  std::vector<ApngFrame> frames(ApngFrames.begin(), ApngFrames.begin() + 3);
  frames[2].x = 14;
  folder.Write("in.png", Apng(16, 8, frames));
  const auto shown = Composed(16, 8, ApngFrames);
  for (std::size_t i = 0; i < 2; ++i) {
    folder.Write("ref-" + std::to_string(i) + ".png",
                 PngSignature() + Ihdr(16, 8) + PngChunk("IDAT", RgbaPngData(16, 8, shown[i])) + PngChunk("IEND", ""));
  }
  const RunResult run = Prepare(folder, {"--animation", "in.png", "-o", "out.h", "--threshold", "128"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
  EXPECT_EQ(run.Errors,
            "in.png: damaged after frame 2; the frames before it are kept (APNG: a frame lies outside the canvas)\n"
            "out.h: written, 16 x 8 pixels, 2 frames\n");
  ExpectFramesOf(folder, 16, 8, {100, 200}, Fixed);
}

TEST(AnimationCommand, RefusesOtherOutputsAndOptions) {
  const TempFolder folder;
  Make(folder, {"convert", "-size", "8x8", "xc:white", "in.png"});
  const struct {
    std::vector<std::string> arguments;
    std::string refusal;
  } cases[] = {
      {{"--animation", "in.png"}, "--animation writes a C header only: give -o NAME.h"},
      {{"--animation", "in.png", "-o", "out.bmp"}, "--animation writes a C header only: give -o NAME.h"},
      {{"--animation", "in.png", "-o", "out.png"}, "--animation writes a C header only: give -o NAME.h"},
      {{"--animation", "in.png", "-o", "out.h", "--layout", "xbm"},
       "--layout is for still pictures: --animation writes its own table"},
      {{"in.png", "--delay", "50", "-o", "out.h"}, "--delay is for --animation"},
      {{"--animation", "in.png", "--delay", "0", "-o", "out.h"},
       "--delay wants a number of milliseconds from 1 to 65535: 0"},
  };
  for (const auto& c : cases) {
    const RunResult run = Prepare(folder, c.arguments);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Errors.substr(0, run.Errors.find('\n')), c.refusal);
  }
  EXPECT_EQ(folder.Files().size(), 1u);
}

}  // namespace
