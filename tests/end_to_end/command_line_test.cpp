/*
 * Runs the converter end to end on a 10 x 9 checkerboard in a fresh temporary folder and checks
 * what it prints, its exit status, its error stream and whether pic.c appears. A table of argument
 * lists fixes the switch rules: the file name comes first, switches need a leading slash and
 * ignore case, and widths from 4 to 64 are accepted. Further suites check the exact bytes of the
 * produced file, that an unwritable standard output ends the run with status 1, and that the
 * console code set follows the locale variables for a terminal, a pipe and a file alike.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/bmp_builder.h"
#include "tests/support/checkerboard.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"
#include "tests/support/sjis.h"

namespace {

// Expected console text of a successful run on pic.bmp: report lines with the mode and the 10 x 9
// size, then a summary of 24 and the line count. The 24 matches the stream ConvertedFileTest
// shows, 4 size bytes plus 2 rows of 10.
std::string Converted(std::string_view mode, int lines) {
  return ReportLines("pic.bmp", "pic.c", mode, 10, 9) + SummaryLine(24, lines);
}

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string output;  // after the banner
  int exitStatus;
  bool converts;
};
// Lets gtest name a failing case by its name instead of dumping its vectors and strings.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

// Each case gets its own folder holding only pic.bmp, so pic.c exists afterwards only if this run
// wrote it; the error stream must stay empty even for rejected command lines.
TEST_P(CommandLineTest, ShowsTheSyntaxOrConverts) {
  const CommandCase& c = GetParam();
  const TempFolder folder;
  folder.Write("pic.bmp", Checkerboard);
  const RunResult run = RunTalvorin(c.arguments, folder.Path());
  EXPECT_EQ(run.Output, Banner() + c.output);
  EXPECT_EQ(run.ExitStatus, c.exitStatus);
  EXPECT_EQ(run.Errors, "");
  EXPECT_EQ(folder.Read("pic.c").has_value(), c.converts);
}

// Mode text reported when no switch is given; ZeroRestoresWidth expects it again after /16 /0, so
// /0 returns to the 10-byte width.
const char* const Default = "通常,1行10バイト,16進,モノマップモード";

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    testing::Values(
        CommandCase{"NoArguments", {}, SyntaxText(), 0, false},
        CommandCase{"FileOnly", {"pic.bmp"}, Converted(Default, 3), 0, true},
        CommandCase{"SwitchesIgnoreCase",
                    {"pic.bmp", "/dec", "/Rev", "/nmmp"},
                    Converted("反転,1行10バイト,10進モード", 3),
                    0,
                    true},
        CommandCase{"NoSlash", {"pic.bmp", "DEC"}, SyntaxText(), 2, false},
        CommandCase{"SwitchBeforeFile", {"/DEC", "pic.bmp"}, SyntaxText(), 2, false},
        CommandCase{"SwitchAsFileName", {"/DEC"}, ConsoleLines({"/DECがありません。"}), 1, false},
        CommandCase{"LongerSwitch", {"pic.bmp", "/DECIMAL"}, SyntaxText(), 2, false},
        CommandCase{"Three", {"pic.bmp", "/3"}, SyntaxText(), 2, false},
        CommandCase{"SixtyFive", {"pic.bmp", "/65"}, SyntaxText(), 2, false},
        CommandCase{"Four", {"pic.bmp", "/4"}, Converted("通常,1行4バイト,16進,モノマップモード", 6), 0, true},
        CommandCase{"SixtyFour", {"pic.bmp", "/64"}, Converted("通常,1行64バイト,16進,モノマップモード", 2), 0, true},
        CommandCase{"ZeroRestoresWidth", {"pic.bmp", "/16", "/0"}, Converted(Default, 3), 0, true},
        CommandCase{"LaterRejectWins", {"pic.bmp", "/8", "/3"}, SyntaxText(), 2, false},
        CommandCase{"HexNumber", {"pic.bmp", "/$40"}, Converted("通常,1行64バイト,16進,モノマップモード", 2), 0, true},
        CommandCase{"EmptyArgumentDoesNotCount",
                    {"pic.bmp", "", "/DEC"},
                    Converted("通常,1行10バイト,10進,モノマップモード", 3),
                    0,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertedFileTest, HoldsTheStreamInCSourceLines) {
  const TempFolder folder;
  folder.Write("pic.bmp", Checkerboard);
  RunTalvorin({"pic.bmp"}, folder.Path());
  EXPECT_EQ(folder.Read("pic.c"),
            "0x0A,0x00,0x09,0x00,\r\n"
            "0x55,0xAA,0x55,0xAA,0x55,0xAA,0x55,0xAA,0x55,0xAA,\r\n"
            "0x01,0x00,0x01,0x00,0x01,0x00,0x01,0x00,0x01,0x00\r\n");
}

// options picks how standard output is broken: a full device, a pipe with no reader, or a closed
// descriptor.
struct BrokenStdoutCase {
  const char* name;
  RunOptions options;
};
void PrintTo(const BrokenStdoutCase& c, std::ostream* os) { *os << c.name; }

class BrokenStdoutTest : public testing::TestWithParam<BrokenStdoutCase> {};

// The banner cannot be written: the run stops with status 1, never a signal,
// and nothing is converted.
TEST_P(BrokenStdoutTest, EndsWithStatusOne) {
  const TempFolder folder;
  folder.Write("pic.bmp", Checkerboard);
  const RunResult run = RunTalvorin({"pic.bmp"}, folder.Path(), GetParam().options);
  // With no reader on the pipe a write would raise SIGPIPE by default, so a zero Signal shows the
  // run ended by exiting rather than being killed.
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Errors, "");
  EXPECT_FALSE(folder.Read("pic.c").has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenStdoutTest,
                         testing::Values(BrokenStdoutCase{"Full", {.StdoutFile = "/dev/full"}},
                                         BrokenStdoutCase{"ClosedPipe", {.ClosedPipe = true}},
                                         BrokenStdoutCase{"Closed", {.ClosedStdout = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

using LocaleVariables = std::vector<std::pair<std::string, std::string>>;

struct LocaleCase {
  const char* name;
  LocaleVariables variables;
  bool shiftJis;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

// Where standard output goes in ConsoleEncodingTest; StdoutName turns it into the suffix of each
// generated test name.
enum class Stdout { Terminal, Pipe, File };
std::string StdoutName(Stdout kind) {
  return kind == Stdout::Terminal ? "Terminal" : kind == Stdout::Pipe ? "Pipe" : "File";
}

class ConsoleEncodingTest : public testing::TestWithParam<std::tuple<LocaleCase, Stdout>> {};

// The locale's name alone chooses the code set, wherever the text goes: a
// terminal, a pipe to less or grep, a log file. File names stay as given.
TEST_P(ConsoleEncodingTest, FollowsTheLocaleName) {
  // The locale variables set here are POSIX ones, so a Windows build has nothing to test.
  if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX locales";
  const auto& [locale, stdoutKind] = GetParam();
  const TempFolder folder;
  RunOptions options{.Locale = locale.variables};
  if (stdoutKind == Stdout::Terminal) options.Terminal = true;
  // The log file is created empty first, so what it holds afterwards is only this run's output.
  if (stdoutKind == Stdout::File) {
    folder.Write("log", "");
    options.StdoutFile = folder / "log";
  }
  // No file of this name is written into the folder, so every run ends with the missing-file line
  // and status 1.
  const std::string name = "\xE3\x81\x82\x83\x5C.bmp";
  const RunResult run = RunTalvorin({name}, folder.Path(), options);
  const std::string output = stdoutKind == Stdout::File ? folder.Read("log").value_or("") : run.Output;
  // Locales with a Shift JIS code set expect that encoding with CR LF endings; every other locale
  // expects UTF-8 with LF endings.
  std::string expected = locale.shiftJis ? Banner() + name + Sjis("がありません。") + "\r\n"
                                         : "BMPファイルをCソースに取り込みやすいようにMMP形式で変換 v1.01\n"
                                           "Programmed by the talvorin developers\n\n" +
                                               name + "がありません。\n";
  if (stdoutKind == Stdout::Terminal) {
    // The terminal turns each LF into CR LF on its way.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
  }
  EXPECT_EQ(output, expected);
  EXPECT_EQ(run.ExitStatus, 1);
}

// LC_ALL outranks LC_CTYPE, which outranks LANG, and an empty value passes to the next one. The
// code set after the dot matches case-insensitively and an @ modifier is dropped, while a name
// without a dot or with a longer code set such as SJIS2004 does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleEncodingTest,
    testing::Combine(
        testing::Values(
            LocaleCase{"Sjis", {{"LC_ALL", "ja_JP.SJIS"}}, true},
            LocaleCase{"ShiftUnderscoreJis", {{"LC_ALL", "ja_JP.Shift_JIS"}}, true},
            LocaleCase{"ShiftHyphenJisLowerCase", {{"LC_ALL", "ja_JP.shift-jis"}}, true},
            LocaleCase{"Cp932", {{"LC_ALL", "ja_JP.CP932"}}, true},
            LocaleCase{"Ms932LowerCase", {{"LC_ALL", "ja_JP.ms932"}}, true},
            LocaleCase{"Windows31J", {{"LC_ALL", "ja_JP.Windows-31J"}}, true},
            LocaleCase{"PckWithModifier", {{"LC_ALL", "ja_JP.PCK@user"}}, true},
            LocaleCase{"CtypeAfterEmptyAll", {{"LC_ALL", ""}, {"LC_CTYPE", "ja_JP.SJIS"}, {"LANG", "C.UTF-8"}}, true},
            LocaleCase{"LangAlone", {{"LANG", "ja_JP.SJIS"}}, true},
            LocaleCase{"AllBeforeLang", {{"LC_ALL", "C.UTF-8"}, {"LANG", "ja_JP.SJIS"}}, false},
            LocaleCase{"CtypeBeforeLang", {{"LC_CTYPE", "C"}, {"LANG", "ja_JP.SJIS"}}, false},
            LocaleCase{"Utf8", {{"LANG", "ja_JP.UTF-8"}}, false}, LocaleCase{"C", {{"LC_ALL", "C"}}, false},
            LocaleCase{"Posix", {{"LANG", "POSIX"}}, false}, LocaleCase{"EucJp", {{"LC_ALL", "ja_JP.eucJP"}}, false},
            LocaleCase{"CodeSetWithoutDot", {{"LC_ALL", "SJIS"}}, false},
            LocaleCase{"LongerCodeSet", {{"LC_ALL", "ja_JP.SJIS2004"}}, false},
            LocaleCase{"AllEmpty", {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", ""}}, false},
            LocaleCase{"NoLocale", {}, false}),
        testing::Values(Stdout::Terminal, Stdout::Pipe, Stdout::File)),
    [](const auto& info) { return std::get<0>(info.param).name + StdoutName(std::get<1>(info.param)); });

}  // namespace
