/*
 * Tests the viewer's pieces one at a time: ReadByteValues parses comma-separated byte text,
 * ValuesPieces picks the values out of a C source, ImageFromValues builds a MonoImage that
 * PixelIsSet reads, and ReadViewArguments turns command-line words into ViewOptions. Most checks
 * are table-driven, with one TestWithParam suite per table whose cases carry a name. Failures that
 * raise ViewError are compared by message text through ErrorOf. Argument mistakes are not thrown;
 * they come back in the Refusal field of the options.
 */
#include <gtest/gtest.h>

#include "viewer/byte_values.h"
#include "viewer/c_source.h"
#include "viewer/mono_image.h"
#include "viewer/view_arguments.h"
#include "viewer/view_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The message of the ViewError the call raises, or "<none>".
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const ViewError& error) {
    return error.what();
  }
  return "<none>";
}

struct ValuesCase {
  const char* name;
  std::string text;
  Bytes values;
};
// gtest picks up this overload by argument-dependent lookup, so a failing case is printed by its
// name and not as a dump of its fields.
void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.name; }

class ByteValuesTest : public testing::TestWithParam<ValuesCase> {};

TEST_P(ByteValuesTest, ReadsTheValues) { EXPECT_EQ(ReadByteValues(GetParam().text), GetParam().values); }

// The values are read as a C compiler reads integer literals. In AsACompilerReadsThem, " 010 " is
// octal 8, 0X1f is 31 and 0xa is 10. Blanks, tabs, CRLF line ends and a trailing comma are all
// accepted, and text with no values gives an empty vector.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteValuesTest,
    testing::Values(ValuesCase{"Hexadecimal", "0x0A,0x00,0x09,0x00,\r\n0xFF,0x00\r\n", {10, 0, 9, 0, 255, 0}},
                    ValuesCase{
                        "Decimal", "3,0,10,0,\r\n255,255,255,\r\n3,3,3\r\n", {3, 0, 10, 0, 255, 255, 255, 3, 3, 3}},
                    ValuesCase{"AsACompilerReadsThem", " 010 , 0X1f,\t0xa,0,", {8, 31, 10, 0}},
                    ValuesCase{"Nothing", "\r\n", {}}));

struct BadTextCase {
  const char* name;
  std::string text;
  std::string message;
};
void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.name; }

class BadByteValuesTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(BadByteValuesTest, NamesTheLineAndTheProblem) {
  EXPECT_EQ(ErrorOf([] { ReadByteValues(GetParam().text); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadByteValuesTest,
    testing::Values(BadTextCase{"AboveAByte", "1,\r\n2,\r\n256", "line 3: '256' is not a byte value (0 to 255)"},
                    BadTextCase{"HexAboveAByte", "0x100", "line 1: '0x100' is not a byte value (0 to 255)"},
                    BadTextCase{"Negative", "-1", "line 1: '-1' is not a byte value (0 to 255)"},
                    BadTextCase{"PrefixAlone", "0x,1", "line 1: '0x' is not a byte value (0 to 255)"},
                    BadTextCase{"NotOctal", "08", "line 1: '08' is not a byte value (0 to 255)"},
                    BadTextCase{"MissingValue", "1,,2", "line 1: a value is missing before ','"},
                    BadTextCase{"LeadingComma", "\n,1", "line 2: a value is missing before ','"},
                    BadTextCase{"MissingComma", "1 2", "line 1: ',' expected before '2'"},
                    BadTextCase{"BinaryShownSafely", std::string("BM\x1b[2J\0", 7),
                                "line 1: 'BM?[2J?' is not a byte value (0 to 255)"},
                    BadTextCase{"LongTokenShortened", "0x0123456789ABCDEF0123",
                                "line 1: '0x0123456789ABCD...' is not a byte value (0 to 255)"}));

struct SourceCase {
  const char* name;
  std::string source;
  Bytes values;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class CSourceTest : public testing::TestWithParam<SourceCase> {};

// The values of a source that includes nothing.
Bytes SourceValues(std::string_view source) {
  // The lambda answers false for every name it is asked about, which is how this helper gets a
  // source that includes nothing. The file name "logo.c" is the prefix that the error messages
  // below begin with.
  return ReadByteValues(ValuesPieces("logo.c", source, {{}, [](const std::string&) { return false; }, {}}));
}

TEST_P(CSourceTest, TakesTheValuesOfTheFirstInitializer) {
  EXPECT_EQ(SourceValues(GetParam().source), GetParam().values);
}

// Braces inside comments, string and character literals (including an escaped quote) and
// preprocessor directives do not count, and neither do braces on a directive's backslash-continued
// line, whether it ends in LF or CRLF. Only the first real initializer is read, so the values of
// other and of b are ignored. A leading UTF-8 byte order mark is skipped. In
// OneDeclarationForEachCompiler, three alternative declaration lines share one value list, and
// that list is what is read.
INSTANTIATE_TEST_SUITE_P(
    Table, CSourceTest,
    testing::Values(
        SourceCase{"BareValues", "0x01,0x00,\r\n0x02,0x00\r\n", {1, 0, 2, 0}},
        SourceCase{"BareValuesWithAComment", "/* logo */ 1,2,  // header\n3,4", {1, 2, 3, 4}},
        SourceCase{"Declaration",
                   "#include <avr/pgmspace.h>\n"
                   "#define LOGO_H { 9 }\n"
                   "/* 2 x 1 { 7 } */\n"
                   "// logo[] = { 8 };\n"
                   "static const unsigned char logo[] PROGMEM = {\n"
                   "  0x02, 0x00, /* width */ 0x01, 0x00, // height\n"
                   "  0x01, 0x00\n"
                   "};\n"
                   "static const unsigned char other[] = { 5 };\n",
                   {2, 0, 1, 0, 1, 0}},
        SourceCase{"ContinuedDirective", "#define A \\\n  { 9 }\nconst char x[] = {1};", {1}},
        SourceCase{"ContinuedDirectiveWithCrLf", "#define A \\\r\n  { 9 }\r\nconst char x[] = {1};", {1}},
        SourceCase{"BracesInLiterals", "const char* s = \"{ 9 }\\\"{\"; char c = '{'; char a[] = {3, 4};", {3, 4}},
        SourceCase{"OneDeclarationForEachCompiler",
                   "#if defined(__AVR__)\nstatic const unsigned char logo[2] PROGMEM = {\n"
                   "#elif defined(__SDCC)\nstatic __code const unsigned char logo[2] = {\n"
                   "#else\nstatic const unsigned char logo[2] = {\n#endif\n  0x05, 0x06,\n};\n",
                   {5, 6}},
        SourceCase{"FirstOfTwo", "__code unsigned char a[] = {1, 2}; __code unsigned char b[] = {3};", {1, 2}},
        SourceCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "const char x[] = {1};",
                   {1}}));

TEST(CSourceTest, SaysWhatIsWrongWithTheSource) {
  // A declaration without any braces has nothing to read, so the error names the file but no line.
  EXPECT_EQ(ErrorOf([] { SourceValues("extern const unsigned char logo[];\n"); }),
            "logo.c: there is no '{ ... }' initializer in it");
  EXPECT_EQ(ErrorOf([] { SourceValues("/* { */\nconst unsigned char logo[] = {\n1, 2,\n"); }),
            "logo.c: line 2: the '{' is never closed");
  // A bad value is named by its line in the whole file.
  EXPECT_EQ(ErrorOf([] { SourceValues("// logo\nconst unsigned char logo[] = {\n1, 2,\nX};"); }),
            "logo.c: line 4: 'X' is not a byte value (0 to 255)");
}

// The header is two 16-bit little-endian numbers: 2 + 0·256 gives width 2, and 9 + 0·256 gives
// height 9. Nine rows need two 8-row bands of 2 bytes each. In band 0, 0x81 sets rows 0 and 7 of
// column 0 and 0x02 sets row 1 of column 1. In band 1, 0x01 sets row 8 (bit 0) of column 0.
TEST(MonoImageTest, ReadsTheHeaderAndTheBands) {
  // 2 x 9: two bands; the second holds row 8 in bit 0.
  const MonoImage image = ImageFromValues({2, 0, 9, 0, 0x81, 0x02, 0x01, 0x00}, std::nullopt);
  EXPECT_EQ(image.Width, 2u);
  EXPECT_EQ(image.Height, 9u);
  std::string pixels;
  for (std::size_t y = 0; y < image.Height; ++y) {
    for (std::size_t x = 0; x < image.Width; ++x) pixels += PixelIsSet(image, x, y) ? '#' : '.';
  }
  EXPECT_EQ(pixels,
            "#."
            ".#"
            ".."
            ".."
            ".."
            ".."
            ".."
            "#."
            "#.");
}

// Given a width of 3, there is no header. Six values make two bands of 3 columns, so the height is
// 16. Column 2's 0xFF fills rows 0 to 7, and the last value, 0x01, sets its row 8.
TEST(MonoImageTest, WithAWidthTakesEveryValueAsBandBytes) {
  const MonoImage image = ImageFromValues({0x01, 0x80, 0xFF, 0x00, 0x00, 0x01}, 3);
  EXPECT_EQ(image.Width, 3u);
  EXPECT_EQ(image.Height, 16u);
  EXPECT_TRUE(PixelIsSet(image, 0, 0));
  EXPECT_TRUE(PixelIsSet(image, 1, 7));
  EXPECT_TRUE(PixelIsSet(image, 2, 8));
  EXPECT_FALSE(PixelIsSet(image, 0, 8));
}

// A width of 0 needs no band bytes, so the 4 header values alone are a whole image.
TEST(MonoImageTest, AnEmptyImageIsItsHeader) {
  const MonoImage image = ImageFromValues({0, 0, 5, 0}, std::nullopt);
  EXPECT_EQ(image.Width, 0u);
  EXPECT_EQ(image.Height, 5u);
}

// 2 x 9 needs ceil(9/8) = 2 bands × 2 columns = 4 band values, plus 4 header values: 8 in all.
// Both 7 and 9 are refused.
TEST(MonoImageTest, RefusesValuesThatDoNotMakeTheImage) {
  EXPECT_EQ(ErrorOf([] {
              ImageFromValues({2, 0, 9, 0, 1, 2, 3}, std::nullopt);
            }),
            "its header gives 2 x 9 pixels, which take 8 values, but the file holds 7"
            " (use --width for a file without the header)");
  EXPECT_EQ(ErrorOf([] {
              ImageFromValues({2, 0, 9, 0, 1, 2, 3, 4, 5}, std::nullopt);
            }),
            "its header gives 2 x 9 pixels, which take 8 values, but the file holds 9"
            " (use --width for a file without the header)");
  EXPECT_EQ(ErrorOf([] {
              ImageFromValues({2, 0, 9}, std::nullopt);
            }),
            "the file holds 3 values, fewer than the 4 of the MMP header");
  // 5 is not a multiple of 2, so the last band would be incomplete.
  EXPECT_EQ(ErrorOf([] { ImageFromValues({1, 2, 3, 4, 5}, 2); }), "5 values do not fill whole bands of 2 columns");
  EXPECT_EQ(ErrorOf([] { ImageFromValues({}, 2); }), "the file holds no values");
}

TEST(ViewArgumentsTest, ReadsTheOptionsInAnyOrder) {
  // -I takes its folder either as the next word or attached ("-Iother/inc"). The folders keep the
  // order they were given in.
  const ViewOptions options =
      ReadViewArguments({"--width", "64", "-I", "inc", "logo.c", "--pbm", "out.pbm", "-Iother/inc", "--full-size"}, {});
  EXPECT_EQ(options.InputFile, "logo.c");
  EXPECT_EQ(options.PbmFile, "out.pbm");
  EXPECT_EQ(options.Width, 64u);
  EXPECT_EQ(options.IncludeFolders, (std::vector<std::string>{"inc", "other/inc"}));
  EXPECT_TRUE(options.FullSize);
  EXPECT_FALSE(options.Reverse);
  EXPECT_FALSE(options.Help);
  EXPECT_TRUE(ReadViewArguments({"logo.bmp", "--reverse"}, {}).Reverse);
  EXPECT_TRUE(ReadViewArguments({"logo.c", "--help"}, {}).Help);
  // --version is recorded even when --help is given too.
  EXPECT_TRUE(ReadViewArguments({"--version", "--help"}, {}).Version);

  // A "--name=value" word splits at the first '=', so the rest of it, "out=1.pbm", is the whole
  // value.
  const ViewOptions attached = ReadViewArguments({"--pbm=out=1.pbm", "logo.c", "--width=64"}, {});
  EXPECT_EQ(attached.PbmFile, "out=1.pbm");
  EXPECT_EQ(attached.Width, 64u);
}

TEST(ViewArgumentsTest, RefusesWhatItDoesNotKnow) {
  using Arguments = std::vector<std::string>;
  // Every mistake is reported through Refusal, never thrown. A number outside 1 to 65535, one too
  // large for any integer, and one with trailing characters ("8x") all get the same message.
  // Switches that take no value refuse "=value", and a value-taking option given twice is refused.
  const std::pair<Arguments, std::string> cases[] = {
      {{}, "no file given"},
      {{"a.c", "b.c"}, "one file at a time: a.c and b.c"},
      {{"a.c", "--pbm"}, "--pbm needs a value"},
      {{"a.c", "--pbm="}, "--pbm needs a value"},
      {{"a.c", "--width=x"}, "--width takes a number of columns from 1 to 65535"},
      {{"a.c", "--view=1"}, "unknown option: --view=1"},
      {{"a.c", "--view"}, "unknown option: --view"},
      {{"a.c", "-I"}, "-I needs a value"},
      {{"a.c", "--reverse=1"}, "unknown option: --reverse=1"},
      {{"a.c", "--width", "0"}, "--width takes a number of columns from 1 to 65535"},
      {{"a.c", "--width", "65536"}, "--width takes a number of columns from 1 to 65535"},
      {{"a.c", "--width", "99999999999999999999999"}, "--width takes a number of columns from 1 to 65535"},
      {{"a.c", "--width", "8x"}, "--width takes a number of columns from 1 to 65535"},
      {{"a.c", "--pbm", "a.pbm", "--pbm", "b.pbm"}, "--pbm given more than once"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(ReadViewArguments(arguments, {}).Refusal, message);
  }
}

}  // namespace
