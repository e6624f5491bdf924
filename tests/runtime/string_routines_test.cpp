/*
 * Table tests for TryStrToInt and SameText. The accepted integer forms are decimal with an
 * optional sign and leading spaces, or $ hex with no sign. The result must fit in 32 bits, and hex
 * is taken as a bit pattern. Anything else gives nullopt, including trailing characters, tabs,
 * C-style 0x, and values out of range. SameText folds case only for ASCII letters.
 */
#include "runtime/string_routines.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// value is nullopt when the text must be rejected.
struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value;  // nothing: not an integer
};
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TryStrToIntTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(TryStrToIntTest, ReadsOrRejects) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(TryStrToInt(c.text), c.value);
}

// "$FFFFFFFF" gives -1 and "$80000000" gives the lowest int32, while "$100000000" needs 33 bits
// and is rejected. Leading zeros may go past eight hex digits, as in "$000000010". The lowest
// value is spelled -2147483647 - 1 because 2147483648 is not an int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, TryStrToIntTest,
    testing::Values(IntegerCase{"8", 8}, IntegerCase{"$20", 32}, IntegerCase{"+16", 16}, IntegerCase{"-0", 0},
                    IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$ff", 255}, IntegerCase{"$aB", 171},
                    IntegerCase{"  12", 12}, IntegerCase{"007", 7}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"$80000000", -2147483647 - 1},
                    IntegerCase{"$000000010", 16}, IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                    IntegerCase{"-$10", std::nullopt}, IntegerCase{"+$10", std::nullopt},
                    IntegerCase{"0x10", std::nullopt}, IntegerCase{"8x", std::nullopt}, IntegerCase{"8 ", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"-", std::nullopt}, IntegerCase{"$G", std::nullopt},
                    IntegerCase{"\t8", std::nullopt}, IntegerCase{"DECIMAL", std::nullopt},
                    IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
                    IntegerCase{"$100000000", std::nullopt}, IntegerCase{"99999999999999999999999", std::nullopt}));

// Texts of different lengths never match, so "/DE" is not "/DEC".
TEST(SameTextTest, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameText("/dec", "/DEC"));
  EXPECT_TRUE(SameText("/NmMp", "/NMMP"));
  EXPECT_FALSE(SameText("/DECIMAL", "/DEC"));
  EXPECT_FALSE(SameText("/DE", "/DEC"));
  // Bytes outside ASCII are compared as they are.
  EXPECT_FALSE(SameText("\xE0", "\xC0"));
}

}  // namespace
