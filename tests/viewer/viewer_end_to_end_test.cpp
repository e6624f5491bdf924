/*
 * Runs the built viewer as a separate process inside a temporary folder and checks its standard
 * output, standard error, exit status and any PBM it writes. Most images come from BlackWhiteBmp
 * drawn with the Scattered pattern. They are either given straight to the viewer or first
 * converted by talvorin into image.c, and the resulting PBM is compared with the pattern pixel by
 * pixel. Parameterised tables cover every converter switch, fitting the picture to the columns,
 * included files, refused input and the message language chosen from the locale. A run ends with
 * status 0 on success, 2 for bad input and 1 when the PBM cannot be written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "tests/support/bmp_builder.h"
#include "tests/support/pbm.h"
#include "tests/support/run_program.h"

#ifndef TALVORIN_VIEW_EXECUTABLE
#error "TALVORIN_VIEW_EXECUTABLE names the viewer under test"
#endif

namespace {

// In a UTF-8 locale unless told otherwise.
RunResult RunViewer(std::vector<std::string> arguments, const std::string& folder,
                    const RunOptions& options = {.Locale = {{"LC_ALL", "C.UTF-8"}}}) {
  // The executable path goes first as the program's own name, ahead of the test's arguments.
  arguments.insert(arguments.begin(), TALVORIN_VIEW_EXECUTABLE);
  return RunProgram(arguments, folder, options);
}

// A pattern without regular stripes, so that a mixed-up row or column shows.
bool Scattered(int x, int y) { return ((x * 7919 + y * 104729 + x * y * 31) >> 2) % 3 == 0; }

// Width and height in pixels of a test image; a zero width is one of the cases.
struct Size {
  int Width, Height;
};

// The PBM holds the scattered pattern at that size, set pixels black.
void ExpectScatteredPbm(const std::optional<std::string>& bytes, Size size, bool reverse = false) {
  // A missing PBM gives an empty string to parse, so the size assertions fail instead of value()
  // throwing.
  const Pbm pbm = ParsePbm(bytes.value_or(""));
  ASSERT_EQ(pbm.Width, size.Width);
  ASSERT_EQ(pbm.Height, size.Height);
  for (int y = 0; y < size.Height; ++y) {
    for (int x = 0; x < size.Width; ++x) ASSERT_EQ(pbm.Black(x, y), Scattered(x, y) != reverse) << x << ", " << y;
  }
}

// The switches of one run, and whether they reverse the bits.
struct Switches {
  std::vector<std::string> Arguments;
  bool Reverse;
};

// Builds 3 per-line settings times 8 flag sets, that is 24 runs. Bit 0 adds /REV, bit 1 adds /DEC
// and bit 2 adds /NMMP, and only /REV flips the expected pixels.
std::vector<Switches> EveryCombination() {
  std::vector<Switches> all;
  for (const char* perLine : {"", "/4", "/64"}) {
    for (int flags = 0; flags < 8; ++flags) {
      Switches switches{{}, (flags & 1) != 0};
      if (flags & 1) switches.Arguments.push_back("/REV");
      if (flags & 2) switches.Arguments.push_back("/DEC");
      if (flags & 4) switches.Arguments.push_back("/NMMP");
      // An empty per-line setting adds no argument, so the converter runs with its default.
      if (*perLine != '\0') switches.Arguments.push_back(perLine);
      all.push_back(switches);
    }
  }
  return all;
}

class RoundTripTest : public testing::TestWithParam<std::tuple<Size, Switches>> {};

// Each size and switch set first converts the BMP with talvorin, then views the image.c it wrote.
TEST_P(RoundTripTest, ThePbmHasThePixelsOfTheImage) {
  const auto& [size, switches] = GetParam();
  const TempFolder folder;
  folder.Write("image.bmp", BlackWhiteBmp(size.Width, size.Height, Scattered));
  std::vector<std::string> arguments{"image.bmp"};
  arguments.insert(arguments.end(), switches.Arguments.begin(), switches.Arguments.end());
  // A failed conversion stops the case here, since there would be no image.c to view.
  ASSERT_EQ(RunTalvorin(arguments, folder.Path()).ExitStatus, 0);

  const RunResult view = RunViewer({"image.c", "--pbm", "image.pbm"}, folder.Path());
  EXPECT_EQ(view.ExitStatus, 0);
  // Standard error must stay empty even on success, so warnings count as failures.
  EXPECT_EQ(view.Errors, "");
  ExpectScatteredPbm(folder.Read("image.pbm"), size, switches.Reverse);
}

// Names a case such as "13x17_REV_DEC_4": the size, then each switch with its leading '/' cut off.
std::string SizeAndSwitchesName(const testing::TestParamInfo<RoundTripTest::ParamType>& info) {
  const auto& [size, switches] = info.param;
  std::string name = std::to_string(size.Width) + "x" + std::to_string(size.Height);
  for (const std::string& argument : switches.Arguments) name += "_" + argument.substr(1);
  return name;
}

// Seven sizes times 24 switch sets make 168 runs, including a zero-width image and the largest
// size, 320 x 240.
INSTANTIATE_TEST_SUITE_P(SizesAndSwitches, RoundTripTest,
                         testing::Combine(testing::Values(Size{1, 1}, Size{8, 8}, Size{5, 10}, Size{13, 17},
                                                          Size{64, 20}, Size{320, 240}, Size{0, 3}),
                                          testing::ValuesIn(EveryCombination())),
                         SizeAndSwitchesName);

TEST(ViewerTest, ShowsTheImageInHalfBlocksInAFrame) {
  const TempFolder folder;
  // A diagonal going down and back, 5 x 10.
  folder.Write("arrow.c",
               "0x05,0x00,0x0A,0x00,\r\n"
               "0x01,0x02,0x84,0x48,0x30,\r\n"
               "0x02,0x01,0x00,0x00,0x00\r\n");
  // The CR LF line ends of the file must be read like plain line ends.
  const RunResult view = RunViewer({"arrow.c"}, folder.Path());
  EXPECT_EQ(view.ExitStatus, 0);
  // Each output line covers two pixel rows, so ten rows give five framed lines under the size
  // line.
  EXPECT_EQ(view.Output,
            "5 x 10 pixels\n"
            "┌─────┐\n"
            "│▀▄   │\n"
            "│  ▀▄ │\n"
            "│    █│\n"
            "│  ▄▀ │\n"
            "│▄▀   │\n"
            "└─────┘\n");
}

// Seventeen rows need three bands of eight, so the viewer, lacking the header, shows 24 rows. The
// seven extra rows must be white.
TEST(ViewerTest, AFileWithoutTheHeaderTakesItsWidthFromTheOption) {
  const TempFolder folder;
  folder.Write("image.bmp", BlackWhiteBmp(13, 17, Scattered));
  ASSERT_EQ(RunTalvorin({"image.bmp", "/DEC"}, folder.Path()).ExitStatus, 0);
  // In the MMP layout the first line is the header: drop it.
  const std::string converted = folder.Read("image.c").value_or("");
  // Everything up to and including the first '\n' is dropped, leaving only the band values.
  folder.Write("bands.c", converted.substr(converted.find('\n') + 1));

  // Without the header, --width 13 tells the viewer how many values make one band.
  const RunResult view = RunViewer({"bands.c", "--width", "13", "--pbm", "bands.pbm"}, folder.Path());
  EXPECT_EQ(view.ExitStatus, 0);
  const Pbm pbm = ParsePbm(folder.Read("bands.pbm").value_or(""));
  ASSERT_EQ(pbm.Width, 13);
  ASSERT_EQ(pbm.Height, 24);  // three bands of eight rows
  for (int y = 0; y < pbm.Height; ++y) {
    for (int x = 0; x < pbm.Width; ++x) ASSERT_EQ(pbm.Black(x, y), y < 17 && Scattered(x, y)) << x << ", " << y;
  }
}

// The converted values are wrapped in a C file with an include, a comment holding braces and code
// after the array. The viewer must take the array's initializer and not the braces in the comment.
TEST(ViewerTest, ReadsTheArrayOfACSourceFile) {
  const TempFolder folder;
  folder.Write("image.bmp", BlackWhiteBmp(13, 17, Scattered));
  ASSERT_EQ(RunTalvorin({"image.bmp"}, folder.Path()).ExitStatus, 0);
  folder.Write("logo.c",
               "#include <avr/pgmspace.h>\n"
               "/* The logo, 13 x 17 { converted } */\n"
               "static const unsigned char logo[] PROGMEM = {\n" +
                   folder.Read("image.c").value_or("") +
                   "};\n"
                   "int main(void) { return pgm_read_byte(&logo[0]); }\n");
  const RunResult view = RunViewer({"logo.c", "--pbm=logo.pbm"}, folder.Path());
  ASSERT_EQ(view.ExitStatus, 0) << view.Errors;
  ExpectScatteredPbm(folder.Read("logo.pbm"), {13, 17});
}

// The pixels a BMP shows are those talvorin sets, through either route.
class BmpInputTest : public testing::TestWithParam<std::tuple<Size, bool>> {};

// The same image is read once as a BMP, with --reverse when the parameter is set, and once after
// conversion with /REV in the same case. Both PBMs must match byte for byte.
TEST_P(BmpInputTest, ThePbmHasThePixelsTalvorinSets) {
  const auto& [size, reverse] = GetParam();
  const TempFolder folder;
  folder.Write("image.bmp", BlackWhiteBmp(size.Width, size.Height, Scattered));
  std::vector<std::string> arguments{"image.bmp", "--pbm", "direct.pbm"};
  if (reverse) arguments.push_back("--reverse");
  const RunResult view = RunViewer(arguments, folder.Path());
  ASSERT_EQ(view.ExitStatus, 0) << view.Errors;
  ExpectScatteredPbm(folder.Read("direct.pbm"), size, reverse);

  // /REV here matches --reverse above, so both routes set the same bits.
  ASSERT_EQ(RunTalvorin(reverse ? std::vector<std::string>{"image.bmp", "/REV"} : std::vector<std::string>{"image.bmp"},
                        folder.Path())
                .ExitStatus,
            0);
  ASSERT_EQ(RunViewer({"image.c", "--pbm", "converted.pbm"}, folder.Path()).ExitStatus, 0);
  EXPECT_EQ(folder.Read("converted.pbm"), folder.Read("direct.pbm"));
}

// Four sizes times two modes, with and without reversing.
INSTANTIATE_TEST_SUITE_P(SizesAndModes, BmpInputTest,
                         testing::Combine(testing::Values(Size{1, 1}, Size{13, 17}, Size{320, 240}, Size{0, 3}),
                                          testing::Bool()));

// Where the picture goes and how wide that is.
struct FitCase {
  // Used as the case's name in output and in PrintTo.
  const char* name;
  std::vector<std::string> arguments;
  RunOptions output;
  std::string sizeLine;
  std::string topLeft;  // the frame's corner
  // Counted in characters, not bytes: the picture's cells plus one frame character on each side.
  std::size_t frameColumns;
  // The characters the picture may be drawn with.
  std::vector<std::string> cells;
};
// Prints only the case name when Google Test shows a failing parameter, instead of the raw bytes
// of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> HalfBlocks{" ", "▀", "▄", "█"};
const std::vector<std::string> Ascii{" ", "\"", ".", ":"};
// The empty cell plus the 255 Braille patterns U+2801 to U+28FF, each encoded as three UTF-8
// bytes. For dots 1, c is 0x2801, which gives the bytes E2 A0 81.
const std::vector<std::string> Braille = [] {
  std::vector<std::string> cells{" "};
  for (unsigned dots = 1; dots < 256; ++dots) {
    const unsigned c = 0x2800 + dots;
    cells.push_back({static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))});
  }
  return cells;
}();

// Output goes to a pipe, with the given columns, or none when nullopt, and LC_ALL set to the
// locale.
RunOptions Piped(std::optional<std::string> columns, std::string locale = "C.UTF-8") {
  RunOptions options;
  options.Columns = std::move(columns);
  options.Locale = {{"LC_ALL", std::move(locale)}};
  return options;
}

// Output goes to a terminal reporting the given width; a width of 0 leaves the viewer to use the
// columns instead.
RunOptions OnTerminal(unsigned short width, std::optional<std::string> columns = std::nullopt) {
  RunOptions options = Piped(std::move(columns));
  options.Terminal = true;
  options.TerminalColumns = width;
  return options;
}

// The lines of the text, the line ends of a terminal (CR LF) taken as LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A terminal turns each LF into CR LF, so the CR is cut to compare lines the same way as piped
    // output.
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The characters of a line, each a UTF-8 sequence.
std::vector<std::string> Characters(const std::string& line) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < line.size();) {
    // Takes the lead byte plus every following continuation byte (10xxxxxx), so "┌", three bytes,
    // counts as one character.
    std::size_t end = at + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(line.substr(at, end - at));
    at = end;
  }
  return characters;
}

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, FitsThePictureToTheColumns) {
  const FitCase& c = GetParam();
  const TempFolder folder;
  folder.Write("logo.bmp", BlackWhiteBmp(128, 64, Scattered));
  std::vector<std::string> arguments{"logo.bmp"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  // The 128 x 64 image is wider than 80 columns at one cell per pixel, so each case shows which
  // drawing and scale the viewer picks.
  const RunResult view = RunViewer(arguments, folder.Path(), c.output);
  ASSERT_EQ(view.ExitStatus, 0) << view.Errors;
  const std::vector<std::string> lines = Lines(view.Output);
  // At least the size line, the top of the frame, one picture line and the bottom of the frame.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], c.sizeLine);
  const std::vector<std::string> top = Characters(lines[1]);
  EXPECT_EQ(top.size(), c.frameColumns);
  EXPECT_EQ(top.front(), c.topLeft);
  // Every line of the picture is framed and drawn with the cells only.
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    // The first and last characters are the frame's sides, so only the ones between are checked
    // against the cells.
    const std::vector<std::string> line = Characters(lines[i]);
    ASSERT_EQ(line.size(), c.frameColumns) << lines[i];
    for (std::size_t j = 1; j + 1 < line.size(); ++j) {
      ASSERT_NE(std::find(c.cells.begin(), c.cells.end(), line[j]), c.cells.end()) << lines[i];
    }
  }
  EXPECT_EQ(Characters(lines.back()).size(), c.frameColumns);
}

// At full size, half blocks take 128 columns plus 2 for the frame, 130. Braille cells are two
// pixels wide, giving 64 plus 2, 66. When even Braille is too wide for 40 columns, the picture is
// halved to 64 pixels, giving 32 cells plus 2, 34. ASCII has no denser drawing, so at 80 columns
// it is halved to 64 pixels, 66 columns. The terminal's width wins over the columns, a terminal
// width of 0 falls back to them, and columns that are not a number count as 80.
INSTANTIATE_TEST_SUITE_P(
    Table, FitTest,
    testing::Values(
        FitCase{"PipeWithoutColumnsTakesEighty", {}, Piped(std::nullopt), "128 x 64 pixels", "┌", 66, Braille},
        FitCase{"PipeWithColumns", {}, Piped("200"), "128 x 64 pixels", "┌", 130, HalfBlocks},
        FitCase{"ColumnsNotANumber", {}, Piped("wide"), "128 x 64 pixels", "┌", 66, Braille},
        FitCase{"ShrunkWhenEvenBrailleIsTooWide",
                {},
                Piped("40"),
                "128 x 64 pixels, shown at 1/2 size to fit 40 columns",
                "┌",
                34,
                Braille},
        FitCase{"TerminalWidthBeforeColumns", {}, OnTerminal(80, "200"), "128 x 64 pixels", "┌", 66, Braille},
        FitCase{"WideTerminal", {}, OnTerminal(200), "128 x 64 pixels", "┌", 130, HalfBlocks},
        FitCase{"TerminalWithoutAWidth", {}, OnTerminal(0, "200"), "128 x 64 pixels", "┌", 130, HalfBlocks},
        FitCase{"FullSize", {"--full-size"}, Piped("80"), "128 x 64 pixels", "┌", 130, HalfBlocks},
        FitCase{"AsciiWithoutUtf8",
                {},
                Piped("80", "ja_JP.SJIS"),
                "128 x 64 pixels, shown at 1/2 size to fit 80 columns",
                "+",
                66,
                Ascii},
        FitCase{"AsciiFullSize", {"--full-size"}, Piped("80", "ja_JP.SJIS"), "128 x 64 pixels", "+", 130, Ascii},
        // Only a Shift_JIS locale means ASCII, as for talvorin's own text.
        FitCase{"CLocaleIsUtf8", {}, Piped("80", "C"), "128 x 64 pixels", "┌", 66, Braille},
        FitCase{"EucJpIsUtf8", {}, Piped("80", "ja_JP.eucJP"), "128 x 64 pixels", "┌", 66, Braille}),
    [](const auto& info) { return std::string(info.param.name); });

// The README's way of using a converted file, and the other places a
// compiler finds it.
struct IncludeRunCase {
  const char* name;
  std::string mainFile;
  std::string logoFile;
  std::vector<std::string> options;
};
void PrintTo(const IncludeRunCase& c, std::ostream* os) { *os << c.name; }

class IncludeRunTest : public testing::TestWithParam<IncludeRunCase> {};

// The include in main.c is quoted. The viewer must find logo.c beside main.c, or in an -I folder
// given either as a separate argument or attached.
TEST_P(IncludeRunTest, ShowsTheIncludedImage) {
  const IncludeRunCase& c = GetParam();
  const TempFolder folder;
  // TempFolder creates only the folder itself, so the subfolders for the sources are made here.
  for (const char* sub : {"src", "build"}) mkdir((folder / sub).c_str(), 0700);
  folder.Write("image.bmp", BlackWhiteBmp(13, 17, Scattered));
  ASSERT_EQ(RunTalvorin({"image.bmp"}, folder.Path()).ExitStatus, 0);
  folder.Write(c.logoFile, folder.Read("image.c").value_or(""));
  folder.Write(c.mainFile, "static const unsigned char logo[] = {\n#include \"logo.c\"\n};\n");
  std::vector<std::string> arguments{c.mainFile, "--pbm", "logo.pbm"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const RunResult view = RunViewer(arguments, folder.Path());
  ASSERT_EQ(view.ExitStatus, 0) << view.Errors;
  ExpectScatteredPbm(folder.Read("logo.pbm"), {13, 17});
}

INSTANTIATE_TEST_SUITE_P(Table, IncludeRunTest,
                         testing::Values(IncludeRunCase{"BesideTheSource", "src/main.c", "src/logo.c", {}},
                                         IncludeRunCase{"InAnIFolder", "src/main.c", "build/logo.c", {"-I", "build"}},
                                         IncludeRunCase{
                                             "InAnAttachedIFolder", "src/main.c", "build/logo.c", {"-Ibuild"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadInputCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // what standard error starts with
  // Cases that need no files keep this default, which does nothing to the folder.
  std::function<void(const TempFolder&)> prepare = [](const TempFolder&) {};
};
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public testing::TestWithParam<BadInputCase> {};

// Every refused input must end with status 2, not be killed by a signal, print nothing to standard
// output and leave no out.pbm behind.
TEST_P(BadInputTest, EndsWithAMessageAndStatusTwo) {
  const BadInputCase& c = GetParam();
  const TempFolder folder;
  c.prepare(folder);
  const RunResult view = RunViewer(c.arguments, folder.Path());
  EXPECT_EQ(view.Signal, 0);
  EXPECT_EQ(view.ExitStatus, 2);
  EXPECT_EQ(view.Output, "");
  // Only the start of standard error is compared, since some messages end with a system reason
  // that differs between platforms.
  EXPECT_EQ(view.Errors.substr(0, c.message.size()), c.message);
  EXPECT_FALSE(folder.Read("out.pbm").has_value());
}

void WriteFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  folder.Write(name, bytes);
}

// A font header of the viewer fuzzer's regressions, written as x.h.
std::function<void(const TempFolder&)> FontRegression(const std::string& name) {
  // The regression file is read from the folder TALVORIN_VIEWER_REGRESSIONS names and written into
  // the test folder as x.h when the case runs.
  return [name](const TempFolder& f) {
    WriteFile(f, "x.h", ReadFile(std::string(TALVORIN_VIEWER_REGRESSIONS) + "/" + name).value());
  };
}

// The size cases follow the band rule. For 2 x 9, 9 rows need two bands of 2 values, 4, plus the 4
// of the header, 8, while the file holds 6. For 65535 x 65535, 8192 bands of 65535 values plus the
// header give 536862724, so the size is refused before any values are read.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    testing::Values(
        BadInputCase{
            "NoArguments", {}, "talvorin-view: no file given\nTry 'talvorin-view --help' for more information.\n"},
        BadInputCase{"UnknownOption",
                     {"a.c", "--png", "a.png"},
                     "talvorin-view: unknown option: --png\nTry 'talvorin-view --help' for more information.\n"},
        BadInputCase{"WidthNotANumber", {"a.c", "--width", "wide"}, "talvorin-view: --width takes a number"},
        BadInputCase{"MissingFile", {"missing.c", "--pbm", "out.pbm"}, "talvorin-view: cannot read missing.c: "},
        BadInputCase{"AFolder",
                     {"folder.c", "--pbm", "out.pbm"},
                     "talvorin-view: folder.c is not a regular file",
                     [](const TempFolder& f) { mkdir((f / "folder.c").c_str(), 0700); }},
        BadInputCase{"EmptyFile",
                     {"empty.c", "--pbm", "out.pbm"},
                     "talvorin-view: empty.c: the file holds 0 values, fewer than the 4 of the MMP header\n",
                     [](const TempFolder& f) { WriteFile(f, "empty.c", ""); }},
        BadInputCase{"ValueAboveAByte",
                     {"big.c", "--pbm", "out.pbm"},
                     "talvorin-view: big.c: line 2: '256' is not a byte value (0 to 255)\n",
                     [](const TempFolder& f) { WriteFile(f, "big.c", "1,0,1,0,\r\n256\r\n"); }},
        BadInputCase{"TooFewBands",
                     {"short.c", "--pbm", "out.pbm"},
                     "talvorin-view: short.c: its header gives 2 x 9 pixels, which take 8 values, but the file "
                     "holds 6",
                     [](const TempFolder& f) { WriteFile(f, "short.c", "0x02,0x00,0x09,0x00,\r\n0x01,0x02\r\n"); }},
        BadInputCase{"HeaderTooLarge",
                     {"huge.c"},
                     "talvorin-view: huge.c: its header gives 65535 x 65535 pixels, which take 536862724 values",
                     [](const TempFolder& f) { WriteFile(f, "huge.c", "255,255,255,255,1"); }},
        BadInputCase{"NoInitializer",
                     {"logo.h", "--pbm", "out.pbm"},
                     "talvorin-view: logo.h: there is no '{ ... }' initializer in it\n",
                     [](const TempFolder& f) { WriteFile(f, "logo.h", "extern const unsigned char logo[];\n"); }},
        BadInputCase{"WidthThatSplitsABand",
                     {"bands.c", "--width", "3", "--pbm", "out.pbm"},
                     "talvorin-view: bands.c: 4 values do not fill whole bands of 3 columns\n",
                     [](const TempFolder& f) { WriteFile(f, "bands.c", "1,2,3,4"); }},
        // Files that are no converted values, each with one line saying what it is.
        BadInputCase{
            "Png",
            {"photo.png"},
            "talvorin-view: photo.png: a PNG picture: make a one-bit BMP of it with talvorin-prepare first\n",
            [](const TempFolder& f) { WriteFile(f, "photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)); }},
        BadInputCase{
            "Jpeg",
            {"photo.jpg", "--pbm", "out.pbm"},
            "talvorin-view: photo.jpg: a JPEG picture: make a one-bit BMP of it with talvorin-prepare first\n",
            [](const TempFolder& f) { WriteFile(f, "photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)); }},
        BadInputCase{"BinaryJunk",
                     {"talvorin.o"},
                     "talvorin-view: talvorin.o: binary data, neither C source nor a BMP\n",
                     [](const TempFolder& f) {
                       WriteFile(f, "talvorin.o",
                                 std::string("\x7F"
                                             "ELF\x02\x01\x01\0\x1B[2J",
                                             12));
                     }},
        BadInputCase{"ColourBmp",
                     {"photo.bmp"},
                     "talvorin-view: photo.bmp: a BMP of 6 x 2 pixels, not one bit per pixel: make a one-bit BMP "
                     "of it with talvorin-prepare first\n",
                     [](const TempFolder& f) {
                       // A 24-bit BMP with no palette must be refused with its size named.
                       WriteFile(f, "photo.bmp", MakeBmp({.Width = 6, .Height = 2, .BitCount = 24, .Palette = {}}));
                     }},
        BadInputCase{"BmpTooLarge",
                     {"wide.bmp", "--pbm", "out.pbm"},
                     "talvorin-view: wide.bmp: a BMP of 400 x 8 pixels: talvorin takes at most 320 x 240\n",
                     [](const TempFolder& f) { WriteFile(f, "wide.bmp", BlackWhiteBmp(400, 8, Scattered)); }},
        BadInputCase{"ReverseOfConvertedValues",
                     {"a.c", "--reverse"},
                     "talvorin-view: --reverse is for a BMP: the bits of a.c are set already\n",
                     [](const TempFolder& f) { WriteFile(f, "a.c", "1,0,1,0,1"); }},
        BadInputCase{"WidthOfABmp",
                     {"a.bmp", "--width", "8"},
                     "talvorin-view: --width is for a file of values without the MMP header, not a BMP\n",
                     [](const TempFolder& f) { WriteFile(f, "a.bmp", BlackWhiteBmp(8, 8, Scattered)); }},
        // An included file that cannot be read gets the message of a file given itself.
        BadInputCase{"IncludedFileMissing",
                     {"src/main.c"},
                     "talvorin-view: src/main.c: line 2: cannot read src/logo.c: No such file or directory\n",
                     [](const TempFolder& f) {
                       mkdir((f / "src").c_str(), 0700);
                       WriteFile(f, "src/main.c", "const unsigned char logo[] = {\n#include \"logo.c\"\n};\n");
                     }},
        BadInputCase{"IncludedFolder",
                     {"main.c", "-I", "inc"},
                     "talvorin-view: main.c: line 3: inc/logo.c is not a regular file\n",
                     [](const TempFolder& f) {
                       mkdir((f / "inc").c_str(), 0700);
                       mkdir((f / "inc/logo.c").c_str(), 0700);
                       WriteFile(f, "main.c", "const unsigned char logo[] = {\n1,\n#include <logo.c>\n};\n");
                     }},
        // Crafted font headers, which the drawing code would read or draw outside memory with.
        BadInputCase{"FontInkBelowAGlyphText",
                     {"x.h", "--text", "A"},
                     "talvorin-view: x.h: a glyph's bitmap has ink below the glyph's height\n",
                     FontRegression("ink_below_height")},
        BadInputCase{"FontInkBelowAGlyphGrid",
                     {"x.h", "--pbm", "out.pbm"},
                     "talvorin-view: x.h: a glyph's bitmap has ink below the glyph's height\n",
                     FontRegression("ink_below_height")},
        BadInputCase{"FontDirectoryPastTheTableText",
                     {"x.h", "--text", "A"},
                     "talvorin-view: x.h: the font table's page directory does not match its blocks\n",
                     FontRegression("directory_past_the_table")},
        BadInputCase{"FontDirectoryPastTheTableGrid",
                     {"x.h"},
                     "talvorin-view: x.h: the font table's page directory does not match its blocks\n",
                     FontRegression("directory_past_the_table")}));

// The language of talvorin-prepare: Japanese when the first set of LC_ALL,
// LC_MESSAGES and LANG starts with "ja", in CP932 for a Shift_JIS locale.
struct LanguageCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> locale;
  std::vector<std::string> arguments;
  std::string errors;  // what standard error starts with
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageTest : public testing::TestWithParam<LanguageCase> {};

// The TIFF start only triggers a refusal whose wording depends on the locale; the language is not
// checked on a successful run.
TEST_P(LanguageTest, MessagesFollowTheLocale) {
  const LanguageCase& c = GetParam();
  const TempFolder folder;
  folder.Write("scan.tif", std::string("II*\0\x08\0\0\0", 8));
  // Only the given variables make up the locale, replacing RunViewer's default LC_ALL.
  const RunResult view = RunViewer(c.arguments, folder.Path(), {.Locale = c.locale});
  EXPECT_EQ(view.ExitStatus, 2);
  EXPECT_EQ(view.Errors.substr(0, c.errors.size()), c.errors);
}

// The unknown option is refused before the TIFF file is looked at. LC_ALL is set first in the last
// case, so it wins over a Japanese LANG and the message stays English.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageTest,
    testing::Values(
        LanguageCase{
            "JapaneseRefusal",
            {{"LANG", "ja_JP.UTF-8"}},
            {"scan.tif", "--png"},
            "talvorin-view: 不明なオプションです: --png\n詳しくは 'talvorin-view --help' を実行してください。\n"},
        LanguageCase{"Japanese",
                     {{"LANG", "ja_JP.UTF-8"}},
                     {"scan.tif"},
                     "talvorin-view: scan.tif: TIFF の画像です。先に PNG か BMP で保存してください\n"},
        LanguageCase{"JapaneseInCp932",
                     {{"LC_ALL", "ja_JP.SJIS"}},
                     {"scan.tif"},
                     "talvorin-view: scan.tif: TIFF \x82\xcc\x89\xe6\x91\x9c\x82\xc5\x82\xb7\x81\x42"},
        LanguageCase{"FirstSetVariableDecides",
                     {{"LC_ALL", "C.UTF-8"}, {"LANG", "ja_JP.UTF-8"}},
                     {"scan.tif"},
                     "talvorin-view: scan.tif: a TIFF picture: save it as PNG or BMP first\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --text takes backslash and n as a new line, as its help says, since a
// shell passes 'a\nb' as it is; a real line feed does the same, and a
// doubled backslash stands for one.
TEST(ViewerTest, TextBreaksLinesAtBackslashN) {
  const TempFolder folder;
  folder.Write("font.h", ReadFile(TALVORIN_TEXT_FONT).value());
  // Draws the text with the font in font.h and returns the PBM, or an empty string if none was
  // written.
  const auto draw = [&](const std::string& text) {
    const RunResult run = RunViewer({"font.h", "--text", text, "--pbm", "out.pbm"}, folder.Path());
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    return folder.Read("out.pbm").value_or("");
  };
  // The height of one drawn line, the unit for counting lines below.
  const Pbm line = ParsePbm(draw("H"));
  ASSERT_GT(line.Height, 0);
  const std::string escaped = draw("Hu\\ndy");
  EXPECT_EQ(ParsePbm(escaped).Height, 2 * line.Height);
  // The escaped and the real line feed must give the same image byte for byte.
  EXPECT_EQ(escaped, draw("Hu\ndy"));
  // The break must not just be dropped: "Hudy" on one line has to differ.
  EXPECT_NE(escaped, draw("Hudy"));
  struct Case {
    std::string Text;
    int Lines;
  };
  // "\\\\n" is a doubled backslash then "n", one line. "\\\\\\n" is a backslash then a break, two
  // lines. A trailing lone backslash is kept. "\\n\\n" gives three lines, counting the empty ones.
  // "\\t" is no escape.
  const Case cases[] = {{"Hu\\\\ndy", 1}, {"Hu\\\\\\ndy", 2}, {"Hu\\", 1}, {"\\n\\n", 3}, {"H\\tu", 1}};
  for (const Case& c : cases) EXPECT_EQ(ParsePbm(draw(c.Text)).Height, c.Lines * line.Height) << c.Text;
  // A kept backslash is drawn, as a box where the font has none.
  EXPECT_GT(ParsePbm(draw("Hu\\\\ndy")).Width, ParsePbm(draw("Hundy")).Width);
}

// The first of --help and --version wins over anything after it.
TEST(ViewerTest, HelpAndVersionGoToStandardOutput) {
  // --bogus after --help is not reported, and -h and the file names after --version are ignored.
  const TempFolder folder;
  const RunResult help = RunViewer({"--help", "--version", "--bogus"}, folder.Path());
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_EQ(help.Errors, "");
  EXPECT_TRUE(help.Output.starts_with("usage: talvorin-view FILE ")) << help.Output;
  const RunResult version = RunViewer({"--version", "-h", "a.c", "b.c"}, folder.Path());
  EXPECT_EQ(version.ExitStatus, 0);
  // TALVORIN_VERSION must be a string literal so that it joins the literal before it.
  EXPECT_EQ(version.Output, "talvorin-view " TALVORIN_VERSION "\n");
}

// A write failure ends with status 1, unlike the 2 of bad input.
TEST(ViewerTest, AnUnwritablePbmEndsWithStatusOne) {
  const TempFolder folder;
  folder.Write("a.c", "1,0,1,0,1");
  const RunResult view = RunViewer({"a.c", "--pbm", "no/such/folder/out.pbm"}, folder.Path());
  EXPECT_EQ(view.ExitStatus, 1);
  EXPECT_EQ(view.Errors, "talvorin-view: cannot write no/such/folder/out.pbm: no such folder\n");
  // The same reason as talvorin-prepare gives, in Japanese too.
  const RunResult japanese =
      RunViewer({"a.c", "--pbm", "no/such/folder/out.pbm"}, folder.Path(), {.Locale = {{"LANG", "ja_JP.UTF-8"}}});
  EXPECT_EQ(japanese.ExitStatus, 1);
  // The system reason is given in the viewer's own words, translated too, not as the system's
  // text.
  EXPECT_EQ(japanese.Errors, "talvorin-view: no/such/folder/out.pbm に書き込めません: フォルダがありません\n");
  // No file must appear, even partly written, when the folder is missing.
  EXPECT_FALSE(folder.Read("no/such/folder/out.pbm"));
}

}  // namespace
