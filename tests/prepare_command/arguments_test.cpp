#include "prepare_command/arguments.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "prepare_command/option_table.h"
#include "prepare_command/output_name.h"

namespace {

const MessageTexts English{};

PrepareArguments Read(std::vector<std::string> arguments) { return ReadPrepareArguments(arguments, English); }

struct AcceptedCase {
  std::vector<std::string> arguments;
  PrepareOptions options;
  std::string input = "p.png";
  std::optional<std::string> output{};
};
void PrintTo(const AcceptedCase& c, std::ostream* os) {
  for (const auto& a : c.arguments) *os << a << ' ';
}

PrepareOptions With(auto change) {
  PrepareOptions options;
  change(options);
  return options;
}

class AcceptedArguments : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedArguments, SetTheOptions) {
  const AcceptedCase& c = GetParam();
  const PrepareArguments read = Read(c.arguments);
  ASSERT_EQ(read.Action, PrepareAction::Prepare) << read.Refusal;
  EXPECT_EQ(read.Input, c.input);
  EXPECT_EQ(read.Output, c.output);
  const PrepareOptions& o = read.Options;
  EXPECT_EQ(o.Size, c.options.Size);
  EXPECT_EQ(o.Scale, c.options.Scale);
  EXPECT_EQ(o.QuarterTurns, c.options.QuarterTurns);
  EXPECT_EQ(o.FlipX, c.options.FlipX);
  EXPECT_EQ(o.FlipY, c.options.FlipY);
  EXPECT_EQ(o.Threshold, c.options.Threshold);
  EXPECT_EQ(o.Dither, c.options.Dither);
  EXPECT_EQ(o.Invert, c.options.Invert);
  EXPECT_EQ(o.Background, c.options.Background);
  EXPECT_EQ(o.Tone, c.options.Tone);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedArguments,
    testing::Values(
        AcceptedCase{{"p.png"}, {}}, AcceptedCase{{"--size", "128x64", "p.png"}, With([](auto& o) {
                                                    o.Size = PictureSize{128, 64};
                                                  })},
        AcceptedCase{{"p.png", "--size=320X240"}, With([](auto& o) {
                       o.Size = PictureSize{320, 240};
                     })},
        AcceptedCase{{"p.png", "--size", "1x1"}, With([](auto& o) {
                       o.Size = PictureSize{1, 1};
                     })},
        AcceptedCase{{"p.png", "--scale", "stretch"}, With([](auto& o) { o.Scale = ScaleMode::Stretch; })},
        AcceptedCase{{"p.png", "--scale=none"}, With([](auto& o) { o.Scale = ScaleMode::None; })},
        AcceptedCase{{"p.png", "--rotate", "90"}, With([](auto& o) { o.QuarterTurns = 1; })},
        AcceptedCase{{"p.png", "--rotate", "270"}, With([](auto& o) { o.QuarterTurns = 3; })},
        AcceptedCase{{"p.png", "--flip-x", "--flip-y"}, With([](auto& o) { o.FlipX = o.FlipY = true; })},
        AcceptedCase{{"p.png", "--threshold", "1"}, With([](auto& o) { o.Threshold = 1; })},
        AcceptedCase{{"p.png", "--threshold", "255"}, With([](auto& o) { o.Threshold = 255; })},
        AcceptedCase{{"p.png", "--dither", "floyd-steinberg"},
                     With([](auto& o) { o.Dither = DitherMethod::FloydSteinberg; })},
        AcceptedCase{{"p.png", "--dither", "atkinson"}, With([](auto& o) { o.Dither = DitherMethod::Atkinson; })},
        AcceptedCase{{"p.png", "--dither", "ordered"}, With([](auto& o) { o.Dither = DitherMethod::Ordered; })},
        AcceptedCase{{"p.png", "--invert", "--background", "black"}, With([](auto& o) {
                       o.Invert = true;
                       o.Background = BackgroundColour::Black;
                     })},
        AcceptedCase{{"p.png", "--levels", "auto"}, With([](auto& o) { o.Tone.AutoLevels = true; })},
        AcceptedCase{{"p.png", "--levels=0,1", "--brightness", "-255", "--contrast", "100"}, With([](auto& o) {
                       o.Tone.White = 1;
                       o.Tone.Brightness = -255;
                       o.Tone.Contrast = 100;
                     })},
        AcceptedCase{{"p.png", "--levels", "20,230"}, With([](auto& o) {
                       o.Tone.Black = 20;
                       o.Tone.White = 230;
                     })},
        AcceptedCase{{"p.png", "--brightness", "255", "--contrast=-100"}, With([](auto& o) {
                       o.Tone.Brightness = 255;
                       o.Tone.Contrast = -100;
                     })},
        AcceptedCase{{"p.png", "--gamma", "0.1"}, With([](auto& o) { o.Tone.GammaHundredths = 10; })},
        AcceptedCase{{"p.png", "--gamma", "2.25"}, With([](auto& o) { o.Tone.GammaHundredths = 225; })},
        AcceptedCase{{"p.png", "--gamma", "10"}, With([](auto& o) { o.Tone.GammaHundredths = 1000; })},
        AcceptedCase{{"-o", "out.bmp", "p.png"}, {}, "p.png", "out.bmp"},
        AcceptedCase{{"-o", "out.png.BMP", "p.png"}, {}, "p.png", "out.png.BMP"},
        AcceptedCase{{"-o", "png", "p.png"}, {}, "p.png", "png"}, AcceptedCase{{"--", "-dash.png"}, {}, "-dash.png"},
        AcceptedCase{{"--size", "64x32", "--", "-dash.png"},
                     With([](auto& o) {
                       o.Size = {64, 32};
                     }),
                     "-dash.png"},
        AcceptedCase{{"-"}, {}, "-"}));

const std::string Levels = "--levels wants auto, or two greys from 0 to 255 with the black one first, such as 20,230: ";
const std::string Gamma = "--gamma wants a number from 0.1 to 10, with at most two decimals: ";
std::string OtherFormat(const std::string& name) {
  return "-o " + name + ": talvorin-prepare writes BMP, a C header or XBM only; give a name ending in .bmp, .h or .xbm";
}

struct RefusedCase {
  std::vector<std::string> arguments;
  std::string refusal;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.refusal; }

class RefusedArguments : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedArguments, SayWhyInOneLine) {
  const PrepareArguments read = Read(GetParam().arguments);
  EXPECT_EQ(read.Action, PrepareAction::Refuse);
  EXPECT_EQ(read.Refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedArguments,
    testing::Values(
        RefusedCase{{}, "no picture named"}, RefusedCase{{"--invert"}, "no picture named"},
        RefusedCase{{"a.png", "b.png"}, "more than one picture named: b.png"},
        RefusedCase{{"a.png", "--bogus"}, "unknown option: --bogus"},
        RefusedCase{{"a.png", "--invert=yes"}, "unknown option: --invert=yes"},
        RefusedCase{{"a.png", "--size"}, "--size needs a value"}, RefusedCase{{"a.png", "-o"}, "-o needs a value"},
        RefusedCase{{"a.png", "--size="}, "--size needs a value"},
        RefusedCase{{"a.png", "--threshold", "9", "--threshold", "auto"}, "--threshold given more than once"},
        RefusedCase{{"--rotate", "45", "--bogus"}, "--rotate wants 0, 90, 180 or 270: 45"},
        RefusedCase{{"a.png", "--size", "321x10"}, "--size wants WxH, from 1x1 to 320x240: 321x10"},
        RefusedCase{{"a.png", "--size", "10x241"}, "--size wants WxH, from 1x1 to 320x240: 10x241"},
        RefusedCase{{"a.png", "--size", "0x10"}, "--size wants WxH, from 1x1 to 320x240: 0x10"},
        RefusedCase{{"a.png", "--size", "128"}, "--size wants WxH, from 1x1 to 320x240: 128"},
        RefusedCase{{"a.png", "--size", "-1x5"}, "--size wants WxH, from 1x1 to 320x240: -1x5"},
        RefusedCase{{"a.png", "--size", "12x6x"}, "--size wants WxH, from 1x1 to 320x240: 12x6x"},
        RefusedCase{{"a.png", "--scale", "crop"}, "--scale wants fit, stretch or none: crop"},
        RefusedCase{{"a.png", "--rotate", "45"}, "--rotate wants 0, 90, 180 or 270: 45"},
        RefusedCase{{"a.png", "--threshold", "0"}, "--threshold wants a number from 1 to 255, or auto: 0"},
        RefusedCase{{"a.png", "--threshold", "256"}, "--threshold wants a number from 1 to 255, or auto: 256"},
        RefusedCase{{"a.png", "--threshold", "+5"}, "--threshold wants a number from 1 to 255, or auto: +5"},
        RefusedCase{{"a.png", "--dither", "random"},
                    "--dither wants none, floyd-steinberg, atkinson or ordered: random"},
        RefusedCase{{"a.png", "--background", "grey"}, "--background wants white or black: grey"},
        RefusedCase{{"a.png", "--levels", "230,20"}, Levels + "230,20"},
        RefusedCase{{"a.png", "--levels", "9,9"}, Levels + "9,9"},
        RefusedCase{{"a.png", "--levels", "0,256"}, Levels + "0,256"},
        RefusedCase{{"a.png", "--levels", "-1,20"}, Levels + "-1,20"},
        RefusedCase{{"a.png", "--levels", "20"}, Levels + "20"},
        RefusedCase{{"a.png", "--brightness", "256"}, "--brightness wants a number from -255 to 255: 256"},
        RefusedCase{{"a.png", "--brightness", "+5"}, "--brightness wants a number from -255 to 255: +5"},
        RefusedCase{{"a.png", "--contrast", "-101"}, "--contrast wants a number from -100 to 100: -101"},
        RefusedCase{{"a.png", "--gamma", "0.09"}, Gamma + "0.09"},
        RefusedCase{{"a.png", "--gamma", "10.01"}, Gamma + "10.01"},
        RefusedCase{{"a.png", "--gamma", "2.255"}, Gamma + "2.255"},
        RefusedCase{{"a.png", "--gamma", "2."}, Gamma + "2."}, RefusedCase{{"a.png", "--gamma", "-2"}, Gamma + "-2"},
        RefusedCase{{"a.png", "--gamma", "99999999999"}, Gamma + "99999999999"},
        RefusedCase{{"a.png", "-o", "out.png"}, OtherFormat("out.png")},
        RefusedCase{{"a.png", "-o", "dir/OUT.JPG"}, OtherFormat("dir/OUT.JPG")},
        RefusedCase{{"a.png", "-o", "out.jpeg"}, OtherFormat("out.jpeg")},
        RefusedCase{{"a.png", "-o", "out.gif"}, OtherFormat("out.gif")},
        RefusedCase{{"a.png", "-o", "out.webp"}, OtherFormat("out.webp")},
        RefusedCase{{"a.png", "-o", "a.h", "--layout", "gfx"}, "--layout wants mmp, adafruit or xbm: gfx"},
        RefusedCase{{"a.png", "--layout", "xbm"}, "--layout is for a C header: give -o NAME.h"},
        RefusedCase{{"a.png", "-o", "a.xbm", "--layout", "xbm"}, "--layout is for a C header: give -o NAME.h"},
        RefusedCase{{"a.png", "-o", "a.bmp", "--name", "logo"},
                    "--name is for a C header or an XBM file: give -o NAME.h or -o NAME.xbm"},
        RefusedCase{{"a.png", "-o", "a.h", "--name", "2logo"},
                    "--name wants a C identifier, letters, digits and _ not starting with a digit: 2logo"},
        RefusedCase{{"a.png", "-o", "a.xbm", "--name", "my-logo"},
                    "--name wants a C identifier, letters, digits and _ not starting with a digit: my-logo"}));

// What models such as the fuzzer's pick is always taken, and covers the
// words and both ends of each range.
TEST(PrepareArguments, TheValuesPickedForAnOptionAreItsOwn) {
  for (const PrepareOption& option : PrepareOptionTable()) {
    if (option.Value == OptionValue::None) continue;
    std::set<std::string> picked;
    for (std::uint32_t pick = 0; pick < 5000; ++pick) {
      const std::string value = OptionValueFor(option, pick);
      ASSERT_TRUE(ReadOptionValue(option, value).has_value()) << option.Name << " " << value;
      picked.insert(value);
    }
    for (const std::string_view word : option.Words) EXPECT_TRUE(picked.contains(std::string(word))) << word;
    if (option.Value == OptionValue::Number) {
      EXPECT_TRUE(picked.contains(std::to_string(option.Min)) && picked.contains(std::to_string(option.Max)))
          << option.Name;
    }
  }
}

// Each option's line in the usage names it, in both languages.
TEST(PrepareArguments, EveryOptionHasItsOwnUsageLine) {
  for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
    for (const PrepareOption& option : PrepareOptionTable()) {
      const std::string_view line = Message({language, true}, option.Help);
      EXPECT_TRUE(line.starts_with("  " + std::string(option.Name))) << line;
      EXPECT_TRUE(option.Alias.empty() || line.find(option.Alias) != std::string_view::npos) << line;
    }
  }
}

TEST(PrepareArguments, HelpAndVersionWinOverWhatFollows) {
  EXPECT_EQ(Read({"--help", "--bogus"}).Action, PrepareAction::Help);
  EXPECT_EQ(Read({"a.png", "-h"}).Action, PrepareAction::Help);
  EXPECT_EQ(Read({"--version", "a.png", "b.png"}).Action, PrepareAction::Version);
}

TEST(PrepareArguments, RefusalsComeInJapaneseToo) {
  const std::vector<std::string> arguments{"a.png", "--rotate", "45"};
  const PrepareArguments read = ReadPrepareArguments(arguments, {MessageLanguage::Japanese, true});
  EXPECT_EQ(read.Refusal, "--rotate には 0・90・180・270 のいずれかを指定してください: 45");
}

TEST(PreparedFileName, BesideTheInputAndNeverTheInputItself) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.jpg", "photo.bmp"},    {"logo.bmp", "logo-1bit.bmp"},
      {"LOGO.BMP", "LOGO-1bit.bmp"}, {"dir.v2/picture", "dir.v2/picture.bmp"},
      {"a.b.png", "a.b.bmp"},        {"noext", "noext.bmp"},
      {"写真.png", "写真.bmp"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(PreparedFileName(input), output) << input;
}

TEST(LanguageOfLocale, TheFirstSetVariableDecides) {
  struct Case {
    const char *all, *messages, *lang;
    MessageLanguage language;
  };
  const Case cases[] = {
      {"", "", "ja_JP.UTF-8", MessageLanguage::Japanese},
      {"", "ja_JP.SJIS", "C", MessageLanguage::Japanese},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", MessageLanguage::English},
      {"ja", "", "", MessageLanguage::Japanese},
      {"", "", "", MessageLanguage::English},
      {"", "en_US.UTF-8", "ja_JP", MessageLanguage::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfLocale(c.all, c.messages, c.lang), c.language) << c.all << '|' << c.messages << '|' << c.lang;
  }
}

}  // namespace
