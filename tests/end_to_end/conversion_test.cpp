/*
 * Drives the converter on prepared folders and compares its console text with failure locations
 * masked, its exit status, its empty error stream and the set of regular files left afterwards. A
 * case may seed files, then run a setup step that makes a folder, hard link or symbolic link, and
 * may be skipped on Windows builds with a stated reason. The suites cover the checks on image size
 * and colour depth, how the output name comes from the input name, how the loader reads header
 * variants and damaged files, and failures when the output cannot be opened. Helpers build blank
 * or altered bitmaps and the expected text of the largest accepted image.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/bmp_builder.h"
#include "tests/support/checkerboard.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"
#include "tests/support/sjis.h"

namespace {

using Files = std::map<std::string, std::string>;

const char* const DefaultMode10 = "通常,1行10バイト,16進,モノマップモード";

// A depth other than 1 gets an empty palette, so the 24-bit image has no colour table while a
// 1-bit one keeps the layout's default palette.
std::string BlankBmp(int width, int height, std::uint16_t bitCount = 1) {
  BmpLayout layout{.Width = width, .Height = height, .BitCount = bitCount};
  if (bitCount != 1) layout.Palette = {};
  return MakeBmp(layout);
}

// A length past the end yields the whole string, since substr clamps its count.
std::string CutAt(const std::string& bytes, std::size_t length) { return bytes.substr(0, length); }

// Stores value little-endian at at and at + 1, which must both lie inside bytes; the copy leaves
// the caller's string as it was. TwoPlanes writes 2 at offset 26, the BMP plane count (14-byte
// file header plus 12), giving the bytes 0x02, 0x00.
std::string WithU16(std::string bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

// Both file names appear in the report lines, so the cases in the Names suite can check which
// output name was derived.
std::string ConvertedCheckerboard(const std::string& input, const std::string& output) {
  return ReportLines(input, output, DefaultMode10, 10, 9) + SummaryLine(24, 3);
}

// A 320 x 240 image of white: 30 lines of 320 zeros after the header line.
std::string LargestWhiteC() {
  std::string zeros;
  for (int i = 0; i < 320; ++i) zeros += "0x00,";
  // Size line: 0x40,0x01 is 320 and 0xF0,0x00 is 240, each little-endian.
  std::string text = "0x40,0x01,0xF0,0x00,\r\n";
  for (int line = 0; line < 30; ++line) text += zeros + "\r\n";
  // The text ends ",\r\n", so the character three from the end is the last comma; removing it
  // matches the final line of CheckerboardC, which has no trailing comma.
  text.erase(text.size() - 3, 1);
  return text;
}

// One conversion run: before seeds the folder, prepare runs after the seeding, and a non-null
// posixOnly makes Windows builds skip the case with that text. after lists regular files only, so
// a folder made by prepare, such as p.c in OutputIsAFolder, does not appear in it.
struct ConversionCase {
  const char* name;
  Files before;
  std::vector<std::string> arguments;
  std::string output;  // after the banner; a failure's location as ########
  int exitStatus;
  Files after;  // every regular file in the folder afterwards
  std::function<void(const TempFolder&)> prepare = nullptr;
  const char* posixOnly = nullptr;  // why the case cannot run on Windows
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ReportsAndLeavesTheRightFiles) {
  const ConversionCase& c = GetParam();
  // The skip comes before the folder is made, so a skipped case leaves nothing behind.
  if (c.posixOnly != nullptr && TestingWindowsBuild()) GTEST_SKIP() << c.posixOnly;
  const TempFolder folder;
  for (const auto& [name, bytes] : c.before) folder.Write(name, bytes);
  if (c.prepare) c.prepare(folder);
  const RunResult run = RunTalvorin(c.arguments, folder.Path());
  // MaskLocation turns the failure location into ######## so the expected text needs no address.
  EXPECT_EQ(MaskLocation(run.Output), Banner() + c.output);
  EXPECT_EQ(run.ExitStatus, c.exitStatus);
  EXPECT_EQ(run.Errors, "");
  EXPECT_EQ(folder.Files(), c.after);
}

// Built once at static initialisation and shared between each case's before and after, which makes
// the after check byte for byte.
const std::string TrueColour = BlankBmp(640, 480, 24);
const std::string TooWide = BlankBmp(400, 300);
const std::string Largest = BlankBmp(320, 240);
const std::string Text14 = "This is not a bitmap.\n";

// Size and depth checks fail after the report lines are printed, while a file the loader cannot
// read fails before them and names its own exception. The bounds are inclusive: 320 x 240 passes
// with 4 + 320 x 30 = 9604 bytes in 31 lines, while 321 wide or 241 high fails. An empty file
// reports 0 x 0 and fails the depth check. A folder named like the input counts as missing. A
// failure leaves an earlier output as it was, and a success replaces it.
INSTANTIATE_TEST_SUITE_P(
    Checks, ConversionTest,
    testing::Values(
        ConversionCase{"MissingInput", {}, {"a.bmp"}, ConsoleLines({"a.bmpがありません。"}), 1, {}},
        ConversionCase{"FolderIsNoInput",
                       {},
                       {"dir.bmp"},
                       ConsoleLines({"dir.bmpがありません。"}),
                       1,
                       {},
                       [](const TempFolder& f) { mkdir((f / "dir.bmp").c_str(), 0755); }},
        ConversionCase{"TrueColour",
                       {{"big.bmp", TrueColour}},
                       {"big.bmp"},
                       ReportLines("big.bmp", "big.c", "通常,1行640バイト,16進,モノマップモード", 640, 480) +
                           FailureReport("Exception", "2色のBMPではありません"),
                       1,
                       {{"big.bmp", TrueColour}}},
        ConversionCase{"TooWideNamesOnlyTheWidth",
                       {{"w.bmp", TooWide}},
                       {"w.bmp"},
                       ReportLines("w.bmp", "w.c", "通常,1行400バイト,16進,モノマップモード", 400, 300) +
                           FailureReport("Exception", "横幅が320ドットを超えています"),
                       1,
                       {{"w.bmp", TooWide}}},
        ConversionCase{"Width321",
                       {{"w.bmp", BlankBmp(321, 8)}},
                       {"w.bmp", "/8"},
                       ReportLines("w.bmp", "w.c", "通常,1行8バイト,16進,モノマップモード", 321, 8) +
                           FailureReport("Exception", "横幅が320ドットを超えています"),
                       1,
                       {{"w.bmp", BlankBmp(321, 8)}}},
        ConversionCase{"Height241",
                       {{"h.bmp", BlankBmp(8, 241)}},
                       {"h.bmp"},
                       ReportLines("h.bmp", "h.c", "通常,1行8バイト,16進,モノマップモード", 8, 241) +
                           FailureReport("Exception", "縦幅が240ドットを超えています"),
                       1,
                       {{"h.bmp", BlankBmp(8, 241)}}},
        ConversionCase{
            "Largest",
            {{"l.bmp", Largest}},
            {"l.bmp"},
            ReportLines("l.bmp", "l.c", "通常,1行320バイト,16進,モノマップモード", 320, 240) + SummaryLine(9604, 31),
            0,
            {{"l.bmp", Largest}, {"l.c", LargestWhiteC()}}},
        ConversionCase{"EmptyFile",
                       {{"e.bmp", ""}},
                       {"e.bmp"},
                       ReportLines("e.bmp", "e.c", "通常,1行0バイト,16進,モノマップモード", 0, 0) +
                           FailureReport("Exception", "2色のBMPではありません"),
                       1,
                       {{"e.bmp", ""}}},
        ConversionCase{"TextFile",
                       {{"t.bmp", Text14}},
                       {"t.bmp"},
                       FailureReport("EInvalidGraphic", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"),
                       1,
                       {{"t.bmp", Text14}}},
        ConversionCase{"ShortFile",
                       {{"s.bmp", "BM12"}},
                       {"s.bmp"},
                       FailureReport("EReadError", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"),
                       1,
                       {{"s.bmp", "BM12"}}},
        ConversionCase{"ReplacesAnOldOutput",
                       {{"p.bmp", Checkerboard}, {"p.c", "old text"}},
                       {"p.bmp"},
                       ConvertedCheckerboard("p.bmp", "p.c"),
                       0,
                       {{"p.bmp", Checkerboard}, {"p.c", CheckerboardC}}},
        // A failure after the output was begun leaves the old one as it was.
        ConversionCase{"FailedCheckLeavesAnOldOutput",
                       {{"big.bmp", TrueColour}, {"big.c", "old text"}},
                       {"big.bmp"},
                       ReportLines("big.bmp", "big.c", "通常,1行640バイト,16進,モノマップモード", 640, 480) +
                           FailureReport("Exception", "2色のBMPではありません"),
                       1,
                       {{"big.bmp", TrueColour}, {"big.c", "old text"}}},
        ConversionCase{"FailedLoadLeavesAnOldOutput",
                       {{"t.bmp", Text14}, {"t.c", "old text"}},
                       {"t.bmp"},
                       FailureReport("EInvalidGraphic", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"),
                       1,
                       {{"t.bmp", Text14}, {"t.c", "old text"}}}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string Katakana = "a.\x83\x5C";  // a.ソ: its second byte is 0x5C

// The output name replaces the part after the last dot in the final path part with .c, or appends
// .c when there is none, whatever the case of the extension. If the 0x5C trail byte were taken as
// a separator, no dot would follow it and the output would be the whole name plus .c rather than
// a.c. The input is recognised as its own output by identity, so a hard link is caught as well as
// the same name.
INSTANTIATE_TEST_SUITE_P(
    Names, ConversionTest,
    testing::Values(ConversionCase{"NoExtension",
                                   {{"picture", Checkerboard}},
                                   {"picture"},
                                   ConvertedCheckerboard("picture", "picture.c"),
                                   0,
                                   {{"picture", Checkerboard}, {"picture.c", CheckerboardC}}},
                    ConversionCase{"TwoDots",
                                   {{"a.b.bmp", Checkerboard}},
                                   {"a.b.bmp"},
                                   ConvertedCheckerboard("a.b.bmp", "a.b.c"),
                                   0,
                                   {{"a.b.bmp", Checkerboard}, {"a.b.c", CheckerboardC}}},
                    ConversionCase{"UpperCaseExtension",
                                   {{"P.BMP", Checkerboard}},
                                   {"P.BMP"},
                                   ConvertedCheckerboard("P.BMP", "P.c"),
                                   0,
                                   {{"P.BMP", Checkerboard}, {"P.c", CheckerboardC}}},
                    ConversionCase{"ShiftJisTrailByte",
                                   {{Katakana, Checkerboard}},
                                   {Katakana},
                                   ConvertedCheckerboard(Katakana, "a.c"),
                                   0,
                                   {{Katakana, Checkerboard}, {"a.c", CheckerboardC}}},
                    ConversionCase{"DotInFolderName",
                                   {},
                                   {"dir.old/picture"},
                                   ConvertedCheckerboard("dir.old/picture", "dir.old/picture.c"),
                                   0,
                                   {},
                                   [](const TempFolder& f) {
                                     // The folder is made before the file is written into it; the
                                     // input exists only through this step, so before stays empty.
                                     mkdir((f / "dir.old").c_str(), 0755);
                                     f.Write("dir.old/picture", Checkerboard);
                                   }},
                    ConversionCase{"InputIsItsOwnOutput",
                                   {{"pic.c", Checkerboard}},
                                   {"pic.c"},
                                   FailureReport("Exception", "出力ファイルが入力ファイルと同じです"),
                                   1,
                                   {{"pic.c", Checkerboard}}},
                    ConversionCase{"HardLinkToItsOwnOutput",
                                   {{"pic.c", Checkerboard}},
                                   {"pic.bmp"},
                                   FailureReport("Exception", "出力ファイルが入力ファイルと同じです"),
                                   1,
                                   {{"pic.c", Checkerboard}, {"pic.bmp", Checkerboard}},
                                   [](const TempFolder& f) { link((f / "pic.c").c_str(), (f / "pic.bmp").c_str()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Loader variants, each a 10 x 9 checkerboard or broken on purpose.
std::string CheckerboardWith(BmpLayout layout) {
  // Size and pixel function are forced over whatever the caller set, so each variant differs from
  // Checkerboard only in the fields it sets. Pixels with an even x + y get index 1.
  layout.Width = 10;
  layout.Height = 9;
  layout.Index = [](int x, int y) { return (x + y) % 2 == 0 ? 1 : 0; };
  return MakeBmp(layout);
}

const std::string Core = CheckerboardWith({.Header = BmpHeader::Core});
const std::string V5 = CheckerboardWith({.Header = BmpHeader::V5});
const std::string TopDown = CheckerboardWith({.TopDown = true});
const std::string OneColour = CheckerboardWith({.Palette = {Black}});
// Only the first stored row, the bottom one (row 8), is left.
const std::string CutInRows = CutAt(Checkerboard, 14 + 40 + 8 + 4);
// Cuts 6 bytes into the 8-byte colour table, inside its second entry, which makes the load fail
// with a read error.
const std::string CutInColours = CutAt(Checkerboard, 14 + 40 + 6);
const std::string TwoPlanes = WithU16(Checkerboard, 26, 2);
// The rows start at the file header's pixel offset only when it points past
// the colour table and inside the file; the gap's 0xFF bytes would show.
const std::string Gapped = CheckerboardWith({.Gap = 4});
// Points 4 bytes into the colour table, at its second entry, so the offset is not used and the
// rows are read where the table ends.
const std::string OffsetIntoColourTable = CheckerboardWith({.PixelOffset = 14 + 40 + 4});
// 14 + 40 + 8 + 4 x 9 = 98 is where the nine 4-byte rows end, the end of the file, so this offset
// is not inside the file and is ignored.
const std::string OffsetPastTheEnd = CheckerboardWith({.PixelOffset = 14 + 40 + 8 + 4 * 9});
// Zero points before the colour table, so it is ignored and the checkerboard still converts.
const std::string OffsetZero = CheckerboardWith({.PixelOffset = 0});

// The core, V5 and top-down layouts all give CheckerboardC, so the header kind and row order do
// not change the output. Offsets that do not point past the colour table and inside the file fall
// back to reading right after the table. A cut inside the colour table or a plane count of 2 fails
// before any report line.
INSTANTIATE_TEST_SUITE_P(Loader, ConversionTest,
                         testing::Values(ConversionCase{"CoreHeader",
                                                        {{"p.bmp", Core}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", Core}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"V5Header",
                                                        {{"p.bmp", V5}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", V5}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"TopDownRows",
                                                        {{"p.bmp", TopDown}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", TopDown}, {"p.c", CheckerboardC}}},
                                         // Index 0 is black, index 1 has no colour and is not black.
                                         ConversionCase{"OneColourEntry",
                                                        {{"p.bmp", OneColour}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", OneColour},
                                                         {"p.c",
                                                          "0x0A,0x00,0x09,0x00,\r\n"
                                                          "0xAA,0x55,0xAA,0x55,0xAA,0x55,0xAA,0x55,0xAA,0x55,\r\n"
                                                          "0x00,0x01,0x00,0x01,0x00,0x01,0x00,0x01,0x00,0x01\r\n"}}},
                                         // Missing rows read as index 0, white here.
                                         ConversionCase{"CutInsideRows",
                                                        {{"p.bmp", CutInRows}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", CutInRows},
                                                         {"p.c",
                                                          "0x0A,0x00,0x09,0x00,\r\n"
                                                          "0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,\r\n"
                                                          "0x01,0x00,0x01,0x00,0x01,0x00,0x01,0x00,0x01,0x00\r\n"}}},
                                         ConversionCase{"CutInsideColourTable",
                                                        {{"p.bmp", CutInColours}},
                                                        {"p.bmp"},
                                                        FailureReport("EReadError", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"),
                                                        1,
                                                        {{"p.bmp", CutInColours}}},
                                         ConversionCase{"GapBeforeTheRows",
                                                        {{"p.bmp", Gapped}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", Gapped}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"PixelOffsetIntoColourTable",
                                                        {{"p.bmp", OffsetIntoColourTable}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", OffsetIntoColourTable}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"PixelOffsetAtTheEnd",
                                                        {{"p.bmp", OffsetPastTheEnd}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", OffsetPastTheEnd}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"PixelOffsetZero",
                                                        {{"p.bmp", OffsetZero}},
                                                        {"p.bmp"},
                                                        ConvertedCheckerboard("p.bmp", "p.c"),
                                                        0,
                                                        {{"p.bmp", OffsetZero}, {"p.c", CheckerboardC}}},
                                         ConversionCase{"TwoPlanes",
                                                        {{"p.bmp", TwoPlanes}},
                                                        {"p.bmp"},
                                                        FailureReport("EInvalidGraphic", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"),
                                                        1,
                                                        {{"p.bmp", TwoPlanes}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 254 bytes with no dot, so the output name gains .c and reaches 256 bytes.
const std::string LongName(254, 'n');

// An output path that is a folder, or a symbolic link to a device, fails with the access-denied
// error and no report lines, and nothing is written. A symbolic link named pic.bmp that points at
// pic.c is caught as the input being its own output; after lists only pic.c, because the link is
// not a regular file.
INSTANTIATE_TEST_SUITE_P(
    FileSystem, ConversionTest,
    testing::Values(ConversionCase{"OutputIsAFolder",
                                   {{"p.bmp", Checkerboard}},
                                   {"p.bmp"},
                                   FailureReport("EInOutError", "ﾌｧｲﾙへのｱｸｾｽが拒否されました"),
                                   1,
                                   {{"p.bmp", Checkerboard}},
                                   [](const TempFolder& f) { mkdir((f / "p.c").c_str(), 0755); }},
                    // Never written into: refused as a folder is, before any report line.
                    ConversionCase{"OutputLinksToADevice",
                                   {{"p.bmp", Checkerboard}},
                                   {"p.bmp"},
                                   FailureReport("EInOutError", "ﾌｧｲﾙへのｱｸｾｽが拒否されました"),
                                   1,
                                   {{"p.bmp", Checkerboard}},
                                   [](const TempFolder& f) { symlink("/dev/full", (f / "p.c").c_str()); }},
                    // 254 bytes is a valid name, its output of 256 is not.
                    ConversionCase{"OutputNameTooLong",
                                   {{LongName, Checkerboard}},
                                   {LongName},
                                   FailureReport("EInOutError", "不正なﾌｧｲﾙ名です"),
                                   1,
                                   {{LongName, Checkerboard}},
                                   nullptr,
                                   "Wine reports a name too long for Linux as error 2, not as Windows does"},
                    ConversionCase{"SymbolicLinkToItsOwnOutput",
                                   {{"pic.c", Checkerboard}},
                                   {"pic.bmp"},
                                   FailureReport("Exception", "出力ファイルが入力ファイルと同じです"),
                                   1,
                                   {{"pic.c", Checkerboard}},
                                   [](const TempFolder& f) { symlink("pic.c", (f / "pic.bmp").c_str()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
