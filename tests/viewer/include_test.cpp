#include <gtest/gtest.h>

#include <map>

#include "viewer/byte_values.h"
#include "viewer/c_source.h"
#include "viewer/view_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, std::string>;

// Reads main.c from files held in memory, as the viewer reads them from disk.
Bytes ValuesOfMain(const Files& files, std::vector<std::string> folders = {}) {
  const IncludeFiles includes{std::move(folders), [&files](const std::string& name) { return files.contains(name); },
                              [&files](const std::string& name) {
                                const auto file = files.find(name);
                                if (file == files.end())
                                  throw ViewError(ViewMessageId::CannotReadBecause, {name, "not there"});
                                return file->second;
                              }};
  return ReadByteValues(ValuesPieces("src/main.c", files.at("src/main.c"), includes));
}

std::string ErrorOfMain(const Files& files, std::vector<std::string> folders = {}) {
  try {
    ValuesOfMain(files, std::move(folders));
  } catch (const ViewError& error) {
    return error.what();
  }
  return "<none>";
}

const std::string IncludeLogo = "static const unsigned char logo[] = {\n#include \"logo.c\"\n};\n";

struct IncludeCase {
  const char* name;
  Files files;
  std::vector<std::string> folders;
  Bytes values;
};
void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.name; }

class IncludeTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeTest, TakesTheValuesOfTheIncludedFile) {
  EXPECT_EQ(ValuesOfMain(GetParam().files, GetParam().folders), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IncludeTest,
    testing::Values(
        IncludeCase{
            "BesideTheIncludingFile", {{"src/main.c", IncludeLogo}, {"src/logo.c", "1,2,\r\n3\r\n"}}, {}, {1, 2, 3}},
        IncludeCase{"OwnFolderBeforeTheIFolders",
                    {{"src/main.c", IncludeLogo}, {"src/logo.c", "1"}, {"inc/logo.c", "2"}},
                    {"inc"},
                    {1}},
        IncludeCase{"IFoldersInTheirOrder",
                    {{"src/main.c", IncludeLogo}, {"inc/logo.c", "2"}, {"more/logo.c", "3"}},
                    {"none", "inc", "more"},
                    {2}},
        IncludeCase{
            "AngleBracketsSkipTheOwnFolder",
            {{"src/main.c", "const char x[] = {\n#include <logo.c>\n};"}, {"src/logo.c", "1"}, {"inc/logo.c", "2"}},
            {"inc"},
            {2}},
        IncludeCase{"AmongOtherValues",
                    {{"src/main.c", "const char x[] = { 1, /* then */\n  #  include \"logo.c\" // the logo\n, 4, };"},
                     {"src/logo.c", "2,3"}},
                    {},
                    {1, 2, 3, 4}},
        IncludeCase{"NestedFromTheIncludedFilesFolder",
                    {{"src/main.c", "const char x[] = {\n#include \"parts/a.c\"\n};"},
                     {"src/parts/a.c", "1,\n#include \"b.c\"\n"},
                     {"src/parts/b.c", "2"}},
                    {},
                    {1, 2}},
        IncludeCase{"TheSameFileTwice",
                    {{"src/main.c", "const char x[] = {\n#include \"logo.c\"\n,\n#include \"logo.c\"\n};"},
                     {"src/logo.c", "7"}},
                    {},
                    {7, 7}},
        IncludeCase{
            "OnlyInsideTheInitializer",
            {{"src/main.c", "#include \"missing.h\"\nconst char x[] = {\n#include \"logo.c\"\n};\n#include \"gone.h\""},
             {"src/logo.c", "5"}},
            {},
            {5}},
        IncludeCase{"BareListThatIncludes", {{"src/main.c", "#include \"logo.c\"\n"}, {"src/logo.c", "5"}}, {}, {5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct IncludeErrorCase {
  const char* name;
  Files files;
  std::string message;
};
void PrintTo(const IncludeErrorCase& c, std::ostream* os) { *os << c.name; }

class IncludeErrorTest : public testing::TestWithParam<IncludeErrorCase> {};

TEST_P(IncludeErrorTest, NamesTheFileAndLine) { EXPECT_EQ(ErrorOfMain(GetParam().files), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(
    Table, IncludeErrorTest,
    testing::Values(
        IncludeErrorCase{
            "Missing", {{"src/main.c", IncludeLogo}}, "src/main.c: line 2: cannot read src/logo.c: not there"},
        IncludeErrorCase{"BadValueInTheIncludedFile",
                         {{"src/main.c", IncludeLogo}, {"src/logo.c", "1,\n2,\nX"}},
                         "src/logo.c: line 3: 'X' is not a byte value (0 to 255)"},
        // The commas of both files make one list.
        IncludeErrorCase{"CommaMissingAfterTheIncludedValues",
                         {{"src/main.c", "const char x[] = {\n#include \"logo.c\"\n 3 };"}, {"src/logo.c", "1,2"}},
                         "src/main.c: line 3: ',' expected before '3'"},
        IncludeErrorCase{"AngleBracketsWithoutIFolders",
                         {{"src/main.c", "const char x[] = {\n#include <logo.c>\n};"}},
                         "src/main.c: line 2: no -I folder to look for <logo.c> in"},
        IncludeErrorCase{"NoFileName",
                         {{"src/main.c", "const char x[] = {\n#include LOGO\n};"}},
                         "src/main.c: line 2: #include wants \"FILE\" or <FILE>"},
        IncludeErrorCase{"Itself",
                         {{"src/main.c", "const char x[] = {\n#include \"./main.c\"\n};"}},
                         "src/main.c: line 2: src/./main.c is already being read: the #include lines go round in a "
                         "circle"},
        IncludeErrorCase{"RoundInACircle",
                         {{"src/main.c", IncludeLogo}, {"src/logo.c", "\n#include \"main.c\""}},
                         "src/logo.c: line 2: src/main.c is already being read: the #include lines go round in a "
                         "circle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeLimitTest, ADeepChainEnds) {
  // 1.c includes 2.c, which includes 3.c, and so on.
  Files files{{"src/main.c", "const char x[] = {\n#include \"1.c\"\n};"}};
  for (int i = 1; i <= 300; ++i)
    files["src/" + std::to_string(i) + ".c"] = "#include \"" + std::to_string(i + 1) + ".c\"";
  EXPECT_EQ(ErrorOfMain(files), "src/200.c: line 1: #include lines nested more than 200 deep");
}

TEST(IncludeLimitTest, IncludesThatFanOutEnd) {
  // Each file includes the next twice: 2 to the 30th includes.
  Files files{{"src/main.c", "const char x[] = {\n#include \"1.c\"\n};"}, {"src/31.c", "1"}};
  for (int i = 1; i <= 30; ++i) {
    const std::string next = "#include \"" + std::to_string(i + 1) + ".c\"\n";
    files["src/" + std::to_string(i) + ".c"] = next + ",\n" + next;
  }
  EXPECT_EQ(ErrorOfMain(files).substr(0, 4), "src/");
  EXPECT_NE(ErrorOfMain(files).find(": more than 4096 files included"), std::string::npos);
}

}  // namespace
