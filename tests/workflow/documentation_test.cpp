#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"

namespace {

const std::string Source = TALVORIN_SOURCE_DIR;
// The manual pages as the build made them, with the release version.
const std::string Configured = TALVORIN_BINARY_DIR "/configured";
const char* const Documents[] = {"docs/mmp-layout.md", "docs/ja/mmp-layout.md", "man/talvorin.1", "man/ja/talvorin.1"};

// The worked example of the MMP layout that docs/ and the manual page
// show: a picture, # for black, and the file talvorin writes for it.
const char* const Picture[] = {
    "row 0  # . . . .", "row 1  . # . . .", "row 2  . . # . .", "row 3  . . . # .", "row 4  . . . . #",
    "row 5  . . . . #", "row 6  . . . # .", "row 7  . . # . .", "row 8  . # . . .", "row 9  # . . . .",
};
const char* const Written[] = {"0x05,0x00,0x0A,0x00,", "0x01,0x02,0x84,0x48,0x30,", "0x02,0x01,0x00,0x00,0x00"};

bool Shows(const std::string& document, const std::string& line) {
  return document.find('\n' + line + '\n') != std::string::npos;
}

TEST(DocumentationTest, TheWorkedExampleIsWhatTheToolWrites) {
  const TempFolder folder;
  constexpr int FirstPixel = 7;  // after "row N  "
  folder.Write("example.bmp", BlackWhiteBmp(5, 10, [](int x, int y) { return Picture[y][FirstPixel + 2 * x] == '#'; }));
  ASSERT_EQ(RunTalvorin({"example.bmp"}, folder.Path()).ExitStatus, 0);
  std::string expected;
  for (const char* line : Written) expected += std::string(line) + "\r\n";
  EXPECT_EQ(folder.Read("example.c"), expected);

  for (const char* name : Documents) {
    const std::string document = ReadFile(Source + "/" + name).value_or("");
    for (const char* line : Picture) EXPECT_TRUE(Shows(document, line)) << name << ": " << line;
    for (const char* line : Written) EXPECT_TRUE(Shows(document, line)) << name << ": " << line;
  }
}

// The fenced code blocks of a Markdown text, fences included, in order.
std::vector<std::string> CodeBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line;
  std::string block;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("```")) inside = !inside;
    if (inside || line.starts_with("```")) block += line + '\n';
    if (!inside && !block.empty()) {
      blocks.push_back(block);
      block.clear();
    }
  }
  return blocks;
}

// The READMEs and the documents of docs/, each English one with its
// Japanese one in docs/ja/ where there is one: paths from the source folder.
std::vector<std::pair<std::string, std::string>> DocumentPairs() {
  std::vector<std::pair<std::string, std::string>> pairs = {{"README.md", "README.ja.md"}};
  for (const auto& entry : std::filesystem::directory_iterator(Source + "/docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::string name = entry.path().filename().string();
    const bool translated = std::filesystem::exists(Source + "/docs/ja/" + name);
    pairs.emplace_back("docs/" + name, translated ? "docs/ja/" + name : "");
  }
  return pairs;
}

std::vector<std::string> Markdown() {
  std::vector<std::string> names;
  for (const auto& [english, japanese] : DocumentPairs()) {
    names.push_back(english);
    if (!japanese.empty()) names.push_back(japanese);
  }
  return names;
}

TEST(DocumentationTest, EachJapaneseDocumentGivesTheSameCommands) {
  for (const auto& [english, japanese] : DocumentPairs()) {
    if (japanese.empty()) continue;
    const std::vector<std::string> blocks = CodeBlocks(ReadFile(Source + "/" + english).value_or(""));
    EXPECT_EQ(CodeBlocks(ReadFile(Source + "/" + japanese).value_or("")), blocks) << english;
  }
  const std::string english = ReadFile(Source + "/README.md").value_or("");
  const std::string japanese = ReadFile(Source + "/README.ja.md").value_or("");
  EXPECT_GE(CodeBlocks(english).size(), 4u);
  // Each links the other near its top.
  EXPECT_NE(english.substr(0, 200).find("[README.ja.md](README.ja.md)"), std::string::npos);
  EXPECT_NE(japanese.substr(0, 200).find("[README.md](README.md)"), std::string::npos);
}

// A newcomer reads a README through: the rest is in docs/.
TEST(DocumentationTest, EachReadmeIsAtMost300Lines) {
  for (const char* name : {"README.md", "README.ja.md"}) {
    const std::string readme = ReadFile(Source + "/" + name).value_or("");
    EXPECT_GT(readme.size(), 0u) << name;
    EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 300) << name;
  }
}

// Every relative link of a README or a document resolves from the folder
// of the file that holds it.
TEST(DocumentationTest, EveryRelativeLinkResolves) {
  for (const std::string& name : Markdown()) {
    const std::string text = ReadFile(Source + "/" + name).value_or("");
    const std::filesystem::path folder = std::filesystem::path(Source + "/" + name).parent_path();
    std::size_t links = 0;
    for (std::size_t at = 0; (at = text.find("](", at)) != std::string::npos;) {
      at += 2;
      std::string target = text.substr(at, text.find(')', at) - at);
      if (target.find("://") != std::string::npos || target.starts_with("#")) continue;
      target = target.substr(0, target.find('#'));
      ++links;
      EXPECT_TRUE(std::filesystem::exists(folder / target)) << name << ": " << target;
    }
    if (name.starts_with("README")) {
      EXPECT_GT(links, 0u) << name;
    }
  }
}

// Every path into the source tree that a README or a document names, in
// its text or its commands (run from build/, hence "../"), leads to
// something that ships.
TEST(DocumentationTest, TheDocumentsNameOnlyFilesThatShip) {
  const std::regex path(
      R"((^|[\s`(])(\.\./)?((app|bench|convert|docs|draw|examples|fuzz|man|platform|prepare|prepare_command|)"
      R"(samples|scripts|tests|viewer|web)/[\w./-]*\w))");
  for (const std::string& name : Markdown()) {
    const std::string text = ReadFile(Source + "/" + name).value_or("");
    std::size_t paths = 0;
    for (std::sregex_iterator match(text.begin(), text.end(), path), end; match != end; ++match, ++paths) {
      const std::string named = (*match)[3];
      struct stat status {};
      EXPECT_EQ(stat((Source + "/" + named).c_str(), &status), 0) << name << ": " << named;
    }
    if (name.starts_with("README")) {
      EXPECT_GT(paths, 0u) << name;
    }
  }
}

// The command blocks of the README section with the heading, one string each.
std::vector<std::string> SectionCommands(const std::string& markdown, const std::string& heading) {
  const std::size_t start = markdown.find("\n## " + heading + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = markdown.find("\n## ", start + 1);
  std::vector<std::string> commands;
  for (const std::string& block : CodeBlocks(markdown.substr(start, end - start))) {
    if (block.starts_with("```sh\n")) commands.push_back(block.substr(6, block.size() - 6 - 5));
  }
  return commands;
}

// A newcomer's two commands: one builds the tools, talvorin-prepare's
// decoders and talvorin-font's FreeType included, and converts the sample;
// the other runs every test.
TEST(DocumentationTest, TheSetUpIsTwoCommandsBuildingThenTesting) {
  const std::vector<std::string> commands =
      SectionCommands(ReadFile(Source + "/README.md").value_or(""), "Set-up (Debian, as root)");
  ASSERT_EQ(commands.size(), 2u);
  for (const char* part : {"apt-get update && apt-get install", "libpng-dev libjpeg-dev libwebp-dev libfreetype-dev",
                           "./talvorin logo.bmp"}) {
    EXPECT_NE(commands[0].find(part), std::string::npos) << part;
  }
  EXPECT_EQ(commands[0].find('\n'), std::string::npos);
  EXPECT_EQ(commands[1], "bash ../scripts/test.sh");
}

TEST(DocumentationTest, TheManualsExampleReportsWhatTheToolSays) {
  const TempFolder folder;
  folder.Write("logo.bmp", ReadFile(Source + "/samples/logo.bmp").value_or(""));
  const RunResult run = RunTalvorin({"logo.bmp", "/16"}, folder.Path());
  EXPECT_NE(run.Output.find(SummaryLine(196, 13)), std::string::npos);
  for (const char* page : {"/man/talvorin.1", "/man/ja/talvorin.1"}) {
    EXPECT_NE(ReadFile(Source + page).value_or("").find("196バイト変換 13行出力"), std::string::npos) << page;
  }
}

TEST(DocumentationTest, TheManualPagesRenderWithoutWarnings) {
  for (const char* page : {"talvorin.1", "talvorin-view.1", "talvorin-prepare.1", "talvorin-font.1", "ja/talvorin.1",
                           "ja/talvorin-view.1", "ja/talvorin-prepare.1", "ja/talvorin-font.1"}) {
    const RunResult groff =
        RunProgram({"groff", "-man", "-ww", "-z", "-K", "utf8", "-Tutf8", Configured + "/man/" + page}, Source);
    EXPECT_EQ(groff.ExitStatus, 0) << page;
    EXPECT_EQ(groff.Errors, "") << page;
  }
}

}  // namespace
