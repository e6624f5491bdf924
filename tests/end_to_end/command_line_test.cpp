#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/bmp_builder.h"
#include "tests/support/checkerboard.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"
#include "tests/support/sjis.h"

namespace {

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
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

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

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct EncodingCase {
  const char* name;
  RunOptions options;
  bool utf8;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class ConsoleEncodingTest : public testing::TestWithParam<EncodingCase> {};

// The console text follows the locale wherever it goes: a terminal, a pipe
// to less or grep, a log file. File names stay as given.
TEST_P(ConsoleEncodingTest, FollowsTheLocale) {
  if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX locales";
  const EncodingCase& c = GetParam();
  const TempFolder folder;
  RunOptions options = c.options;
  if (!options.StdoutFile.empty()) {
    folder.Write("log", "");
    options.StdoutFile = folder / "log";
  }
  const std::string name = "\xE3\x81\x82\x83\x5C.bmp";
  const RunResult run = RunTalvorin({name}, folder.Path(), options);
  const std::string output = options.StdoutFile.empty() ? run.Output : folder.Read("log").value_or("");
  const std::string expected = c.utf8 ? "BMPファイルをCソースに取り込みやすいようにMMP形式で変換 v1.01\r\n"
                                        "Programmed by the talvorin developers\r\n\r\n" +
                                            name + "がありません。\r\n"
                                      : Banner() + name + Sjis("がありません。") + "\r\n";
  // A terminal turns each line end into CR CR LF.
  EXPECT_EQ(WithoutCarriageReturns(output), WithoutCarriageReturns(expected));
  if (!c.options.Terminal) {
    EXPECT_EQ(output, expected);
  }
  EXPECT_EQ(run.ExitStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleEncodingTest,
    testing::Values(EncodingCase{"Utf8Terminal", {.Terminal = true, .Locale = "C.UTF-8"}, true},
                    EncodingCase{"Utf8Pipe", {.Locale = "ja_JP.UTF-8"}, true},
                    EncodingCase{"Utf8FileRedirect", {.StdoutFile = "log", .Locale = "C.utf8"}, true},
                    EncodingCase{"ShiftJisTerminal", {.Terminal = true, .Locale = "ja_JP.SJIS"}, false},
                    EncodingCase{"ShiftJisPipe", {.Locale = "ja_JP.SJIS"}, false},
                    EncodingCase{"PosixPipe", {.Locale = "POSIX"}, false},
                    EncodingCase{"NoLocale", {.Locale = ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
