/*
 * Drives ReadArguments from a table. Each case starts the global Settings afresh, applies the
 * defaults and reads the list. It then checks the outcome, the input name and the four settings
 * the switches can change.
 */
#include "app/arguments.h"

#include <gtest/gtest.h>

#include "convert/settings.h"

namespace {

// Short names keep each table row on a single line.
constexpr TArgumentsOutcome Convert = TArgumentsOutcome::Convert, Syntax = TArgumentsOutcome::Syntax,
                            Refused = TArgumentsOutcome::Refused;

struct ArgumentsCase {
  std::vector<std::string> arguments;
  TArgumentsOutcome outcome;
  std::int32_t bytesPerLine;
  bool reverse, decimal, monoMap;
};
// A failing case is named in the output by its argument list.
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << testing::PrintToString(c.arguments); }

class ReadArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadArgumentsTest, FillsTheSettings) {
  const ArgumentsCase& c = GetParam();
  // Settings is global and shared by every case, so it is reset and then given its defaults before
  // each read; the defaults expected here are 0 bytes per line, reverse and decimal off, and mono
  // map on.
  Settings = TConvertSettings{};
  SetDefaultSettings();
  ASSERT_EQ(ReadArguments(c.arguments), c.outcome);
  if (!c.arguments.empty()) {
    EXPECT_EQ(Settings.InputFileName, c.arguments[0]);
  }
  // Switches before a rejected one have taken effect all the same.
  EXPECT_EQ(Settings.BytesPerLine, c.bytesPerLine);
  EXPECT_EQ(Settings.ReverseMode, c.reverse);
  EXPECT_EQ(Settings.DecimalMode, c.decimal);
  EXPECT_EQ(Settings.MonoMapMode, c.monoMap);
}

// From the rows: the first argument is always the file name, even "/DEC" alone; later switches
// need a slash and match in any case, and anything else is refused. A number must be 0 or 4 to 64,
// may be hex ("/$40" is 64), and the last one wins: "/16", "/0" leaves 0. "/$FFFFFFFF" and a bare
// "/" are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadArgumentsTest,
    testing::Values(ArgumentsCase{{}, Syntax, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp"}, Convert, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/dec", "/Rev", "/nmmp"}, Convert, 0, true, true, false},
                    ArgumentsCase{{"pic.bmp", "DEC"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"/DEC", "pic.bmp"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"/DEC"}, Convert, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/DECIMAL"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/3"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/65"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/4"}, Convert, 4, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/64"}, Convert, 64, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/16", "/0"}, Convert, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/8", "/3"}, Refused, 8, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/$40"}, Convert, 64, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/-0"}, Convert, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/$FFFFFFFF"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/"}, Refused, 0, false, false, true},
                    ArgumentsCase{{"pic.bmp", "/REV", "/REV", "/12", "/20"}, Convert, 20, true, false, true},
                    // Reading stops at the first rejected argument.
                    ArgumentsCase{{"pic.bmp", "/DEC", "x", "/REV"}, Refused, 0, false, true, true}));

}  // namespace
