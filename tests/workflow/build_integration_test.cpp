/*
 * Builds and runs projects against an installed package (InstalledPackage) to check what it puts
 * in place: the commands, the manuals, the CMake package and its talvorin_add_image,
 * talvorin_add_animation and talvorin::draw rules. Each test writes a small project into a
 * TempFolder, configures and builds it, and runs the resulting program, which writes its image
 * array to standard output. Those bytes are compared with ExpectedMonoMap or with what talvorin
 * and talvorin-prepare produce when run by hand. The ImageRuleTest fixture keeps one project and
 * one build folder that a test reconfigures step by step through the IMAGE and OPTIONS
 * definitions. A sleep(1) precedes rewriting an input, so that make sees a newer time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installed_package.h"
#include "tests/support/bmp_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::string>;

// TALVORIN_SOURCE_DIR is a macro supplied by the build; the example projects are configured
// straight from the source tree.
const std::string Examples = std::string(TALVORIN_SOURCE_DIR) + "/examples";

// A pixel is set where x + y is a multiple of 5, for example (0,0), (1,4) and (5,0).
bool Diagonal(int x, int y) { return (x + y) % 5 == 0; }
// This is the one-pixel border of a 13 x 17 picture: columns 0 and 12, and rows 0 and 16.
bool Frame(int x, int y) { return x == 0 || y == 0 || x == 12 || y == 16; }

// access with X_OK checks execute permission for the real user id.
bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

TEST(InstallTest, PutsTheCommandsTheManualsAndTheCmakePackage) {
  const InstalledPackage package;
  const std::string& prefix = package.Prefix();
  EXPECT_TRUE(IsExecutable(prefix + "/bin/talvorin"));
  EXPECT_TRUE(IsExecutable(prefix + "/bin/talvorin-view"));
  EXPECT_TRUE(IsExecutable(prefix + "/bin/talvorin-prepare"));
  for (const char* file :
       {"/share/man/man1/talvorin.1.gz", "/share/man/man1/talvorin-view.1.gz", "/share/man/ja/man1/talvorin.1.gz",
        "/share/man/man1/talvorin-prepare.1.gz", "/share/man/ja/man1/talvorin-prepare.1.gz",
        "/share/cmake/talvorin/talvorinConfig.cmake", "/share/cmake/talvorin/talvorinConfigVersion.cmake"}) {
    // Only existence is checked, not contents.
    struct stat status {};
    EXPECT_EQ(stat((prefix + file).c_str(), &status), 0) << file;
  }
}

// The example firmware's program writes its logo array to standard output.
Bytes RunFirmware(const std::string& build) { return BytesOf(RunProgram({build + "/firmware"}, build).Output); }

TEST(FirmwareExampleTest, CompilesTheSampleLogoIntoTheProgram) {
  const InstalledPackage package;
  const TempFolder work;
  const std::string build = work / "build";
  // With no extra definitions, the example converts its own sample logo.
  const RunResult configure = package.Configure(Examples + "/firmware", build, {});
  ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
  const RunResult make = package.Build(build);
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);

  // samples/logo.bmp, 64 x 20, as Pillow reads its pixels: the header,
  // then three bands of 64 columns, the top row in the low bit.
  // clang-format off
  const Bytes expected = {
      0x40, 0x00, 0x14, 0x00,
      // rows 0 to 7
      0xFF, 0x01, 0x01, 0x01, 0xC1, 0x81, 0x01, 0x81, 0xC1, 0x01, 0x01, 0x81, 0x41, 0x41, 0x41, 0x81,
      0x01, 0x01, 0xC1, 0x81, 0x01, 0x01, 0xC1, 0x01, 0x01, 0x81, 0x41, 0x41, 0x41, 0x81, 0x01, 0x01,
      0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xC1, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xC1, 0x41,
      0x41, 0x41, 0x41, 0x01, 0x01, 0xC1, 0x41, 0x41, 0x41, 0x81, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF,
      // rows 8 to 15
      0xFF, 0x00, 0x00, 0x00, 0x9F, 0x80, 0x03, 0x00, 0x1F, 0x00, 0x00, 0x0F, 0x10, 0x10, 0x10, 0x0F,
      0x80, 0x80, 0x1F, 0x00, 0x01, 0x02, 0x1F, 0x00, 0x00, 0x0F, 0x10, 0x10, 0x90, 0x8F, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F, 0x90, 0x90, 0x10, 0x10, 0x00, 0x00, 0x1F, 0x12,
      0x12, 0x12, 0x10, 0x00, 0x80, 0x9F, 0x10, 0x10, 0x10, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
      // rows 16 to 19
      0x0F, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0A, 0x0A, 0x08, 0x08, 0x09, 0x09, 0x08, 0x08,
      0x08, 0x08, 0x08, 0x08, 0x0A, 0x0A, 0x08, 0x08, 0x09, 0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
      0x0A, 0x0A, 0x08, 0x08, 0x09, 0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0A, 0x0A, 0x08, 0x08,
      0x09, 0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0F,
  };
  // clang-format on
  EXPECT_EQ(RunFirmware(build), expected);
}

TEST(FirmwareExampleTest, ConvertsAgainWhenTheImageChanges) {
  const InstalledPackage package;
  const TempFolder work;
  const std::string build = work / "build";
  work.Write("logo.bmp", BlackWhiteBmp(13, 17, Diagonal));
  // LOGO_BMP points the example at the test's own picture instead of its sample.
  ASSERT_EQ(package.Configure(Examples + "/firmware", build, {"LOGO_BMP=" + (work / "logo.bmp")}).ExitStatus, 0);
  ASSERT_EQ(package.Build(build).ExitStatus, 0);
  EXPECT_EQ(RunFirmware(build), ExpectedMonoMap(13, 17, Diagonal));

  // Make compares times to the second on some file systems.
  sleep(1);
  // Frame differs from Diagonal, so identical output here would mean make skipped the conversion.
  // The sleep above is what makes this write newer than the previous output.
  work.Write("logo.bmp", BlackWhiteBmp(13, 17, Frame));
  const RunResult make = package.Build(build);
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
  EXPECT_EQ(RunFirmware(build), ExpectedMonoMap(13, 17, Frame));
}

// A project of one program that includes image.c and writes it out.
void WriteProbeProject(const TempFolder& folder) {
  // ${OPTIONS} is unquoted, so a semicolon-separated value such as "REVERSE;DECIMAL" reaches
  // talvorin_add_image as separate arguments.
  folder.Write("CMakeLists.txt",
               "cmake_minimum_required(VERSION 3.25)\n"
               "project(probe LANGUAGES C)\n"
               "find_package(talvorin REQUIRED)\n"
               "add_executable(probe main.c)\n"
               "talvorin_add_image(probe ${IMAGE} ${OPTIONS})\n");
  // image.c is included inside an initializer, so the converted file must consist of bare values.
  // The program exits 0 only if every byte was written.
  folder.Write("main.c",
               "#include <stdio.h>\n"
               "static const unsigned char image[] = {\n"
               "#include \"image.c\"\n"
               "};\n"
               "int main(void) { return fwrite(image, 1, sizeof image, stdout) == sizeof image ? 0 : 1; }\n");
}

class ImageRuleTest : public testing::Test {
 protected:
  // A fresh probe project is written before each test; build_ then names its build folder.
  ImageRuleTest() { WriteProbeProject(project_); }

  RunResult Configure(const std::string& image, const std::string& options) const {
    return package_.Configure(project_.Path(), build_, {"IMAGE=" + image, "OPTIONS=" + options});
  }
  RunResult Build() const { return package_.Build(build_); }
  // The conversion output inside the build tree. The failure tests rely on this having no value
  // when the build left no file.
  std::optional<std::string> Converted() const { return ReadFile(build_ + "/talvorin/probe/image.c"); }

  // What the installed talvorin-prepare (unless the preparation is nothing)
  // and talvorin write from the project's picture, run by hand.
  std::optional<std::string> ByHand(const std::string& picture,
                                    const std::optional<std::vector<std::string>>& preparation,
                                    const std::vector<std::string>& switches) const {
    // A separate folder, so the by-hand run neither reads nor writes the project's or build's
    // files.
    const TempFolder direct;
    direct.Write(picture, project_.Read(picture).value_or(""));
    std::string converted = picture;
    if (preparation) {
      std::vector<std::string> words{package_.Prefix() + "/bin/talvorin-prepare", picture, "-o", "prepared.bmp"};
      words.insert(words.end(), preparation->begin(), preparation->end());
      EXPECT_EQ(RunProgram(words, direct.Path()).ExitStatus, 0);
      converted = "prepared.bmp";
    }
    std::vector<std::string> arguments{converted};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    EXPECT_EQ(RunTalvorin(arguments, direct.Path()).ExitStatus, 0);
    // The output is named after the converted file with its last extension replaced by .c:
    // "prepared.bmp" gives "prepared.c" and "image.bmp" gives "image.c". A name without a '.'
    // stays whole, because rfind returns npos and substr keeps everything.
    return direct.Read(converted.substr(0, converted.rfind('.')) + ".c");
  }

  // A 48 x 32 grey ramp with a black block: every turn, flip, threshold and
  // dither of it differs, and so does the same ramp with another block.
  void MakePicture(const std::string& name, const std::string& block = "rectangle 0,0 11,5") const {
    // ImageMagick's convert draws a vertical white-to-black ramp and fills the block given in
    // black.
    const RunResult made = RunProgram(
        {"convert", "-size", "48x32", "gradient:white-black", "-fill", "black", "-draw", block, name}, project_.Path());
    ASSERT_EQ(made.ExitStatus, 0) << made.Errors;
  }

  InstalledPackage package_;
  TempFolder project_;
  // This is initialized after project_ because it is declared after it, and it needs project_'s
  // path.
  std::string build_ = project_ / "build";
};

TEST_F(ImageRuleTest, GivesTheSwitchesToTheToolAndConvertsAgainWhenTheyChange) {
  project_.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  struct Step {
    std::string options;
    std::vector<std::string> switches;
    bool reverse;
  };
  // Each CMake keyword maps to one talvorin switch: REVERSE to /REV, DECIMAL to /DEC,
  // NO_HEADER_LINE to /NMMP, and BYTES_PER_LINE 5 to /5.
  const Step steps[] = {
      {"", {}, false},
      {"REVERSE;DECIMAL", {"/REV", "/DEC"}, true},
      {"NO_HEADER_LINE;BYTES_PER_LINE;5", {"/NMMP", "/5"}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.options);
    // The same build folder is reconfigured, so each step checks that the rule runs the tool again
    // with the new switches.
    ASSERT_EQ(Configure("image.bmp", step.options).ExitStatus, 0);
    const RunResult make = Build();
    ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);

    // What the tool itself writes with those switches, run by hand.
    const TempFolder direct;
    direct.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
    std::vector<std::string> arguments{"image.bmp"};
    arguments.insert(arguments.end(), step.switches.begin(), step.switches.end());
    ASSERT_EQ(RunTalvorin(arguments, direct.Path()).ExitStatus, 0);
    // The rule's output must match the tool's own output for the same switches byte for byte.
    EXPECT_EQ(Converted(), direct.Read("image.c"));

    // "!= step.reverse" flips every pixel when the step reverses: Diagonal(0,0) is true, so that
    // pixel is expected clear under REVERSE. The other switches change nothing in the bytes the
    // probe writes.
    const Bytes expected = ExpectedMonoMap(13, 17, [&](int x, int y) { return Diagonal(x, y) != step.reverse; });
    EXPECT_EQ(BytesOf(RunProgram({build_ + "/probe"}, build_).Output), expected);
  }
}

TEST_F(ImageRuleTest, AFailedConversionFailsTheBuildWithTheToolsMessage) {
  // Text that is no bitmap makes talvorin fail with status 1.
  project_.Write("image.bmp", "This is not a bitmap, but long enough.");
  ASSERT_EQ(Configure("image.bmp", "").ExitStatus, 0);
  const RunResult make = Build();
  EXPECT_NE(make.ExitStatus, 0);
  // The rule reports the tool's exit status, and the tool's own message text must reach the build
  // log unchanged.
  EXPECT_NE(Transcript(make).find("talvorin failed (exit status 1)"), std::string::npos) << Transcript(make);
  EXPECT_NE(Transcript(make).find("EInvalidGraphicがﾓｼﾞｭｰﾙ talvorin の "), std::string::npos);
  EXPECT_NE(Transcript(make).find("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."), std::string::npos);
  // A failed conversion must leave no image.c behind, or the next build could compile old data.
  EXPECT_FALSE(Converted().has_value());

  // An image that fails the tool's own check leaves nothing behind either.
  sleep(1);
  // This bitmap is 400 pixels wide, which talvorin's own check refuses.
  project_.Write("image.bmp", MakeBmp({.Width = 400, .Height = 8}));
  EXPECT_NE(Transcript(Build()).find("横幅が320ドットを超えています."), std::string::npos);
  EXPECT_FALSE(Converted().has_value());

  sleep(1);
  // With a valid picture restored, the build succeeds again, so neither failure left anything that
  // blocks it.
  project_.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  EXPECT_EQ(Build().ExitStatus, 0);
  EXPECT_EQ(BytesOf(RunProgram({build_ + "/probe"}, build_).Output), ExpectedMonoMap(13, 17, Diagonal));

  // A picture that talvorin-prepare cannot read: its message, and no output.
  project_.Write("image.png", "This is not a picture at all.");
  // SIZE sends the picture through talvorin-prepare before talvorin.
  ASSERT_EQ(Configure("image.png", "SIZE;64x32").ExitStatus, 0);
  const RunResult prepare = Build();
  EXPECT_NE(prepare.ExitStatus, 0);
  EXPECT_NE(Transcript(prepare).find("talvorin-prepare failed (exit status 1)"), std::string::npos)
      << Transcript(prepare);
  // talvorin-prepare names the picture by its full path in the project.
  EXPECT_NE(Transcript(prepare).find(project_ / "image.png" + ": not a PNG, JPEG, GIF, WebP or BMP picture"),
            std::string::npos);
  EXPECT_FALSE(Converted().has_value());
}

// One build, reconfigured step by step: each step's output is what the
// commands give by hand, and differs from the step before, so a changed
// option or picture ran them again. A BMP without preparation options goes
// to talvorin as it is: its grey is no black to talvorin, but is to
// talvorin-prepare's threshold.
TEST_F(ImageRuleTest, PreparesAnyPictureAndRunsAgainWhenTheOptionsChange) {
  MakePicture("image.png");
  MakePicture("image.gif");
  // The palette is white and a grey of 90. Converted directly, the grey is not black to talvorin;
  // after THRESHOLD auto it is.
  project_.Write("image.bmp",
                 MakeBmp({.Width = 13, .Height = 17, .Palette = {White, {90, 90, 90}}, .Index = [](int x, int y) {
                            return Diagonal(x, y) ? 1 : 0;
                          }}));
  struct Step {
    std::string picture, options;
    // An empty Words still runs talvorin-prepare with no options, as the PNG steps do. nullopt
    // skips it and hands the BMP straight to talvorin.
    std::optional<std::vector<std::string>> preparation;  // none: straight to talvorin
    std::vector<std::string> switches;
  };
  const Step steps[] = {
      {"image.png", "", Words{}, {}},
      {"image.png", "SIZE;128x64;DITHER;atkinson", Words{"--size", "128x64", "--dither", "atkinson"}, {}},
      {"image.png", "SIZE;128x64;DITHER;atkinson;REVERSE", Words{"--size", "128x64", "--dither", "atkinson"}, {"/REV"}},
      {"image.png",
       "SIZE;64x48;SCALE;stretch;ROTATE;90;FLIP_X;FLIP_Y;THRESHOLD;100;DITHER;ordered;INVERT;BACKGROUND;black;"
       "DECIMAL;BYTES_PER_LINE;8",
       Words{"--size", "64x48", "--scale", "stretch", "--rotate", "90", "--threshold", "100", "--dither", "ordered",
             "--background", "black", "--flip-x", "--flip-y", "--invert"},
       {"/DEC", "/8"}},
      {"image.png",
       "SIZE;40x24;SCALE;none;ROTATE;180;THRESHOLD;auto",
       Words{"--size", "40x24", "--scale", "none", "--rotate", "180", "--threshold", "auto"},
       {}},
      {"image.gif", "SIZE;96x16;DITHER;floyd-steinberg", Words{"--size", "96x16", "--dither", "floyd-steinberg"}, {}},
      {"image.gif",
       "SIZE;96x16;DITHER;floyd-steinberg;LEVELS;20,200;BRIGHTNESS;-30;CONTRAST;40;GAMMA;1.8",
       Words{"--size", "96x16", "--dither", "floyd-steinberg", "--levels", "20,200", "--brightness", "-30",
             "--contrast", "40", "--gamma", "1.8"},
       {}},
      {"image.bmp", "", std::nullopt, {}},
      {"image.bmp", "THRESHOLD;auto", Words{"--threshold", "auto"}, {}},
      {"image.bmp", "FLIP_X", Words{"--flip-x"}, {}},
  };
  // Starts empty, so the first step's output always differs from it.
  std::optional<std::string> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.picture + " " + step.options);
    ASSERT_EQ(Configure(step.picture, step.options).ExitStatus, 0);
    const RunResult make = Build();
    ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
    ASSERT_TRUE(Converted().has_value());
    EXPECT_EQ(Converted(), ByHand(step.picture, step.preparation, step.switches));
    // Every step must change the output, which proves the rule ran again after each
    // reconfiguration.
    EXPECT_NE(Converted(), before);
    before = Converted();
  }
  // The last step flips a 13-pixel-wide picture, so column x shows source column 12 − x; for
  // example, column 0 shows column 12.
  EXPECT_EQ(BytesOf(RunProgram({build_ + "/probe"}, build_).Output),
            ExpectedMonoMap(13, 17, [](int x, int y) { return Diagonal(12 - x, y); }));

  // Nothing changed, nothing runs.
  EXPECT_EQ(Transcript(Build()).find("talvorin:"), std::string::npos);
}

// A new picture under the old name, and another picture older than the
// output, are both prepared again.
TEST_F(ImageRuleTest, PreparesAgainWhenThePictureChanges) {
  // older.png is made first, and the sleep makes image.png newer than it.
  MakePicture("older.png", "rectangle 30,20 40,30");
  sleep(1);
  MakePicture("image.png");
  ASSERT_EQ(Configure("image.png", "SIZE;64x32").ExitStatus, 0);
  ASSERT_EQ(Build().ExitStatus, 0);
  EXPECT_EQ(Converted(), ByHand("image.png", Words{"--size", "64x32"}, {}));

  sleep(1);
  // New content under the same name must trigger preparation again.
  MakePicture("image.png", "circle 24,16 24,6");
  const RunResult make = Build();
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
  EXPECT_EQ(Converted(), ByHand("image.png", Words{"--size", "64x32"}, {}));

  const std::optional<std::string> newer = Converted();
  // OUTPUT_NAME image points at the same output file, which is already newer than older.png, so a
  // time comparison alone would not rebuild it. The output must still change to older.png's.
  ASSERT_EQ(Configure("older.png", "SIZE;64x32;OUTPUT_NAME;image").ExitStatus, 0);
  ASSERT_EQ(Build().ExitStatus, 0);
  EXPECT_EQ(Converted(), ByHand("older.png", Words{"--size", "64x32"}, {}));
  EXPECT_NE(Converted(), newer);
}

// Configuring takes exactly the values that talvorin-prepare itself takes,
// and names what it wants instead.
TEST_F(ImageRuleTest, PreparationValuesAreCheckedWhenConfiguring) {
  MakePicture("image.png");
  struct Option {
    std::string keyword, option, wanted;
    std::vector<std::string> values;
  };
  const Option options[] = {
      {"SIZE",
       "--size",
       "WxH from 1x1 to 320x240 (such as 128x64)",
       {"128x64", "1x1", "320x240", "0128X064", "321x240", "320x241", "0x64", "128x0", "128x", "x64", "128*64",
        "+128x64", "128x64x2", "99999999999x1", "128 x 64"}},
      {"SCALE", "--scale", "fit, stretch or none", {"fit", "stretch", "none", "Fit", "crop"}},
      {"ROTATE", "--rotate", "0, 90, 180 or 270", {"0", "90", "180", "270", "45", "-90", "360", "090"}},
      {"THRESHOLD",
       "--threshold",
       "a number from 1 to 255, or auto",
       {"1", "255", "auto", "0128", "0", "256", "+5", "-1", "AUTO", "1000000000000", "12.5"}},
      {"DITHER",
       "--dither",
       "none, floyd-steinberg, atkinson or ordered",
       {"none", "floyd-steinberg", "atkinson", "ordered", "floyd", "Atkinson", "bayer"}},
      {"BACKGROUND", "--background", "white or black", {"white", "black", "grey", "White"}},
      {"LEVELS",
       "--levels",
       "two numbers from 0 to 255, the first the lower (such as 20,230), or auto",
       {"auto", "0,255", "020,0230", "254,255", "9,9", "230,20", "0,256", "-1,20", "20", "20,", "AUTO", "1 ,2"}},
      {"BRIGHTNESS",
       "--brightness",
       "a number from -255 to 255",
       {"0", "-255", "255", "-0", "-0255", "256", "-256", "+5", "1.5", "-", "99999999999"}},
      {"CONTRAST", "--contrast", "a number from -100 to 100", {"-100", "100", "050", "101", "-101"}},
      {"GAMMA",
       "--gamma",
       "a number from 0.1 to 10 with at most two decimals",
       {"1", "0.1", "10", "10.00", "0010.0", "2.25", "0.09", "10.01", "2.255", "2.", ".5", "-1", "1e1", "99999"}},
  };
  for (const Option& option : options) {
    for (const std::string& value : option.values) {
      SCOPED_TRACE(option.keyword + " " + value);
      const TempFolder direct;
      direct.Write("image.png", project_.Read("image.png").value_or(""));
      // talvorin-prepare is the judge of each value, so the table needs no expected outcome per
      // value.
      const int tool =
          RunProgram({package_.Prefix() + "/bin/talvorin-prepare", "image.png", option.option, value}, direct.Path())
              .ExitStatus;
      // Exit status 0 means accepted and 2 means refused; any other status stops the test.
      ASSERT_TRUE(tool == 0 || tool == 2);
      const RunResult configure = Configure("image.png", option.keyword + ";" + value);
      // Configuring must succeed exactly when the tool accepts the value.
      EXPECT_EQ(configure.ExitStatus == 0, tool == 0) << Transcript(configure);
      if (tool == 2) {
        // When a value is refused, configuring must report the keyword, the value and what is
        // wanted on one line.
        EXPECT_NE(Transcript(configure).find("talvorin_add_image: " + option.keyword + " " + value + " is not " +
                                             option.wanted + "\n"),
                  std::string::npos)
            << Transcript(configure);
      }
    }
  }
}

// Configuring takes exactly the numbers that talvorin itself takes.
TEST_F(ImageRuleTest, BytesPerLineIsCheckedWhenConfiguring) {
  project_.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  // The values include $-prefixed hexadecimal ($10 is 16), signs, leading zeros, and numbers
  // beyond 32 bits.
  for (const std::string value :
       {"0",  "4",   "64", "$10", "$40", "+16",  "-0",  "016", "$0004", "000000000000000064", "3",          "65",
        "99", "$41", "$3", "-4",  "-16", "0x10", "16a", "$",   "+",     "4294967312",         "$100000010", "1e1"}) {
    SCOPED_TRACE(value);
    const TempFolder direct;
    direct.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
    // The value goes to talvorin as the switch "/" + value, for example "/$10".
    const int tool = RunTalvorin({"image.bmp", "/" + value}, direct.Path()).ExitStatus;
    ASSERT_TRUE(tool == 0 || tool == 2);
    const RunResult configure = Configure("image.bmp", "BYTES_PER_LINE;" + value);
    EXPECT_EQ(configure.ExitStatus == 0, tool == 0) << Transcript(configure);
    if (tool == 2) {
      EXPECT_NE(Transcript(configure).find("talvorin_add_image: BYTES_PER_LINE " + value +
                                           " is not 0 or 4 to 64 (such as 16 or $10)\n"),
                std::string::npos)
          << Transcript(configure);
    }
  }
}

// Two pictures of one name in one target: the second call names both and
// says how to tell them apart. Another target may use the name again.
TEST(ImageNameTest, ClashesFailWhenConfiguringAndOutputNameSettlesThem) {
  const InstalledPackage package;
  const TempFolder project;
  mkdir((project / "images").c_str(), 0755);
  mkdir((project / "images/small").c_str(), 0755);
  project.Write("images/logo.bmp", BlackWhiteBmp(13, 17, Diagonal));
  project.Write("images/small/logo.bmp", BlackWhiteBmp(13, 17, Frame));
  // This name differs from logo.bmp only in letter case.
  project.Write("images/small/LOGO.bmp", BlackWhiteBmp(13, 17, Frame));
  project.Write("CMakeLists.txt",
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(probe LANGUAGES C)\n"
                "find_package(talvorin REQUIRED)\n"
                "add_executable(probe main.c)\n"
                "talvorin_add_image(probe images/logo.bmp)\n"
                "talvorin_add_image(probe ${SECOND})\n"
                "add_executable(other other.c)\n"
                "talvorin_add_image(other images/small/logo.bmp)\n");
  project.Write("main.c",
                "#include <stdio.h>\n"
                "static const unsigned char logo[] = {\n"
                "#include \"logo.c\"\n"
                "};\n"
                "static const unsigned char small[] = {\n"
                "#include \"small_logo.c\"\n"
                "};\n"
                "int main(void) { return fwrite(logo, 1, sizeof logo, stdout) == sizeof logo &&\n"
                "  fwrite(small, 1, sizeof small, stdout) == sizeof small ? 0 : 1; }\n");
  project.Write("other.c",
                "#include <stdio.h>\n"
                "static const unsigned char logo[] = {\n"
                "#include \"logo.c\"\n"
                "};\n"
                "int main(void) { return fwrite(logo, 1, sizeof logo, stdout) == sizeof logo ? 0 : 1; }\n");
  const std::string build = project / "build";
  const std::string first = project / "images/logo.bmp";
  // All three would produce the same name: same stem, a stem differing only in case, and an
  // OUTPUT_NAME of "Logo". In each case the second call must fail.
  for (const std::string second :
       {"images/small/logo.bmp", "images/small/LOGO.bmp", "images/small/logo.bmp;OUTPUT_NAME;Logo"}) {
    SCOPED_TRACE(second);
    const RunResult configure = package.Configure(project.Path(), build, {"SECOND=" + second});
    EXPECT_NE(configure.ExitStatus, 0);
    // The path is the part before the first ';'. Without a ';', find returns npos and the whole
    // string is kept.
    const std::string clashing = project / second.substr(0, second.find(';'));
    EXPECT_NE(Transcript(configure).find("talvorin_add_image: two images of target probe would both become "),
              std::string::npos)
        << Transcript(configure);
    EXPECT_NE(Transcript(configure).find("    " + first + "\n    " + clashing + "\n"), std::string::npos);
    EXPECT_NE(Transcript(configure).find("Give one of them OUTPUT_NAME <stem>."), std::string::npos);
  }

  // small_logo matches main.c's "#include \"small_logo.c\"".
  const RunResult configure =
      package.Configure(project.Path(), build, {"SECOND=images/small/logo.bmp;OUTPUT_NAME;small_logo"});
  ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
  const RunResult make = package.Build(build);
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
  // probe writes logo and then small. other converts the small picture under the name logo in its
  // own target without a clash.
  Bytes both = ExpectedMonoMap(13, 17, Diagonal);
  const Bytes small = ExpectedMonoMap(13, 17, Frame);
  both.insert(both.end(), small.begin(), small.end());
  EXPECT_EQ(BytesOf(RunProgram({build + "/probe"}, build).Output), both);
  EXPECT_EQ(BytesOf(RunProgram({build + "/other"}, build).Output), small);
}

TEST_F(ImageRuleTest, MistakesInTheCallFailWhenConfiguring) {
  project_.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  const RunResult missing = Configure("missing.bmp", "");
  EXPECT_NE(missing.ExitStatus, 0);
  EXPECT_NE(Transcript(missing).find("talvorin_add_image: " + (project_ / "missing.bmp") + " does not exist"),
            std::string::npos)
      << Transcript(missing);
  const RunResult unknown = Configure("image.bmp", "REVERSED");
  EXPECT_NE(unknown.ExitStatus, 0);
  EXPECT_NE(Transcript(unknown).find("talvorin_add_image: unknown arguments: REVERSED"), std::string::npos)
      << Transcript(unknown);
  const RunResult folder = Configure("image.bmp", "OUTPUT_NAME;images/logo");
  EXPECT_NE(folder.ExitStatus, 0);
  EXPECT_NE(Transcript(folder).find("talvorin_add_image: OUTPUT_NAME images/logo is not a plain file name"),
            std::string::npos)
      << Transcript(folder);
}

// LAYOUT: talvorin-prepare writes a header whose array a program takes in
// by its name, in the layout asked for; talvorin's switches do not apply.
TEST(ImageLayoutRuleTest, WritesAHeaderInTheLayout) {
  const InstalledPackage package;
  const TempFolder project;
  project.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  project.Write("CMakeLists.txt",
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(probe LANGUAGES C)\n"
                "find_package(talvorin REQUIRED)\n"
                "add_executable(probe main.c)\n"
                "talvorin_add_image(probe image.bmp ${OPTIONS})\n");
  project.Write("main.c",
                "#include <stdio.h>\n"
                "#include \"image.h\"\n"
                "int main(void) {\n"
                "  return IMAGE_WIDTH == 13 && IMAGE_HEIGHT == 17 && fwrite(image, 1, IMAGE_SIZE, stdout) == "
                "IMAGE_SIZE ? 0 : 1;\n"
                "}\n");
  const std::string build = project / "build";
  // Row bytes of the diagonal, leftmost pixel in bit 7 or in bit 0.
  const auto rows = [](bool leftmostHigh) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 17; ++y) {
      for (int left = 0; left < 13; left += 8) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8 && left + bit < 13; ++bit) {
          if (Diagonal(left + bit, y)) byte |= leftmostHigh ? 0x80u >> bit : 1u << bit;
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
      }
    }
    return bytes;
  };
  struct Step {
    std::string layout;
    std::vector<std::uint8_t> expected;
  };
  // The probe writes IMAGE_SIZE bytes of the array, which must equal each layout's full byte
  // sequence.
  const Step steps[] = {{"mmp", ExpectedMonoMap(13, 17, Diagonal)}, {"adafruit", rows(true)}, {"xbm", rows(false)}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.layout);
    const RunResult configure = package.Configure(project.Path(), build, {"OPTIONS=LAYOUT;" + step.layout});
    ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
    const RunResult make = package.Build(build);
    ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
    EXPECT_EQ(BytesOf(RunProgram({build + "/probe"}, build).Output), step.expected);
  }
  // An unknown layout is refused, and so is REVERSE together with a layout.
  for (const std::string options : {"LAYOUT;gfx", "LAYOUT;xbm;REVERSE"}) {
    const RunResult refused = package.Configure(project.Path(), build, {"OPTIONS=" + options});
    EXPECT_NE(refused.ExitStatus, 0) << options;
    EXPECT_NE(Transcript(refused).find("talvorin_add_image: "), std::string::npos) << Transcript(refused);
  }
}

// talvorin_add_animation: each picture is a frame shown DELAY ms, in a
// header on the target's include path that the player plays frame for frame.
TEST(AnimationRuleTest, PlaysThePicturesAsFrames) {
  const InstalledPackage package;
  const TempFolder project;
  project.Write("first.bmp", BlackWhiteBmp(13, 16, Diagonal));
  project.Write("second.bmp", BlackWhiteBmp(13, 16, [](int x, int y) { return !Diagonal(x, y); }));
  project.Write("CMakeLists.txt",
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(probe LANGUAGES C)\n"
                "find_package(talvorin REQUIRED)\n"
                "add_executable(probe main.c)\n"
                "target_link_libraries(probe PRIVATE talvorin::draw)\n"
                "talvorin_add_animation(probe first.bmp second.bmp ${OPTIONS})\n");
  // Each frame of 13 x 16 is two bands of 13 bytes, which is why frame holds 13 * 2.
  // talvorin_anim_next must return the 40 ms set through DELAY.
  project.Write("main.c",
                "#include <stdio.h>\n"
                "#define TALVORIN_DRAW_IMPLEMENTATION\n"
                "#include \"talvorin_draw.h\"\n"
                "#include \"first.h\"\n"
                "int main(void) {\n"
                "  unsigned char frame[13 * 2] = {0};\n"
                "  struct talvorin_anim player;\n"
                "  int i;\n"
                "  if (FIRST_WIDTH != 13 || FIRST_HEIGHT != 16 || FIRST_FRAMES != 2) return 1;\n"
                "  talvorin_anim_start(&player, first);\n"
                "  for (i = 0; i < 2; ++i) {\n"
                "    if (talvorin_anim_next(&player, frame, 13, 16, 0, 0) != 40) return 1;\n"
                "    fwrite(frame, 1, sizeof frame, stdout);\n"
                "  }\n"
                "  return 0;\n"
                "}\n");
  const std::string build = project / "build";
  const RunResult configure = package.Configure(project.Path(), build, {"OPTIONS=DELAY;40"});
  ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
  const RunResult make = package.Build(build);
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
  std::vector<std::uint8_t> expected = ExpectedMonoMap(13, 16, Diagonal);
  // The frames carry no header, so the map's 4 header bytes are dropped.
  expected.erase(expected.begin(), expected.begin() + 4);
  const std::size_t frameBytes = expected.size();
  // The second frame is the negative of the first. Sixteen rows fill both bands exactly, so
  // complementing every byte sets no padding bits.
  for (std::size_t i = 0; i < frameBytes; ++i) expected.push_back(static_cast<std::uint8_t>(~expected[i]));
  EXPECT_EQ(BytesOf(RunProgram({build + "/probe"}, build).Output), expected);
  // A zero delay and a zero threshold are both refused when configuring.
  for (const std::string options : {"DELAY;0", "THRESHOLD;0"}) {
    const RunResult refused = package.Configure(project.Path(), build, {"OPTIONS=" + options});
    EXPECT_NE(refused.ExitStatus, 0) << options;
    EXPECT_NE(Transcript(refused).find("talvorin_add_animation: "), std::string::npos) << Transcript(refused);
  }
}

// The installed package's talvorin::draw: a program draws a converted image
// into a frame buffer, at a position where the bands and pages do not line
// up, and writes the frame buffer out.
TEST(DrawTargetTest, DrawsAConvertedImageIntoAFrameBuffer) {
  const InstalledPackage package;
  const TempFolder project;
  project.Write("image.bmp", BlackWhiteBmp(13, 17, Diagonal));
  project.Write("CMakeLists.txt",
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(probe LANGUAGES C)\n"
                "find_package(talvorin REQUIRED)\n"
                "add_executable(probe main.c)\n"
                "target_link_libraries(probe PRIVATE talvorin::draw)\n"
                "talvorin_add_image(probe image.bmp)\n");
  // frame holds a 4-byte header (width 20 and height 24, low bytes only) and 3 bands of 20
  // columns. The image is drawn at (3, 5), and since 5 is not a multiple of 8, each image band
  // straddles two frame bands.
  project.Write("main.c",
                "#include <stdio.h>\n"
                "#define TALVORIN_DRAW_IMPLEMENTATION\n"
                "#include <talvorin_draw.h>\n"
                "static const unsigned char image[] = {\n"
                "#include \"image.c\"\n"
                "};\n"
                "static unsigned char frame[4 + 20 * 3];\n"
                "int main(void) {\n"
                "  frame[0] = 20; frame[2] = 24;\n"
                "  talvorin_draw(frame + 4, 20, 24, image, 3, 5, TALVORIN_SET);\n"
                "  return fwrite(frame, 1, sizeof frame, stdout) == sizeof frame ? 0 : 1;\n"
                "}\n");
  const std::string build = project / "build";
  const RunResult configure = package.Configure(project.Path(), build, {});
  ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
  const RunResult make = package.Build(build);
  ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
  // The 13 x 17 image lands at columns 3 to 15 and rows 5 to 21. For example, (3,5) shows
  // Diagonal(0,0), which is set.
  const auto drawn = [](int x, int y) { return x >= 3 && y >= 5 && x < 16 && y < 22 && Diagonal(x - 3, y - 5); };
  EXPECT_EQ(BytesOf(RunProgram({build + "/probe"}, build).Output), ExpectedMonoMap(20, 24, drawn));
}

}  // namespace
