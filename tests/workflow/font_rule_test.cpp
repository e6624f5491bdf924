// talvorin_add_font() of the installed CMake package: the header is what
// talvorin-font writes by hand, made again when a source's strings, a font
// or an option change, and mistakes fail when CMake configures.
#include <gtest/gtest.h>
#include <unistd.h>

#include "installed_package.h"

namespace {

// Both fonts must be installed at these system paths. Misaki serves every test, and Efont appears
// only in the fourth step, listed ahead of Misaki.
const std::string Misaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
const std::string Efont = "/usr/share/fonts/X11/misc/b12.pcf.gz";

// Members are built in declaration order. Installing the package comes first, and build_ is made
// from project_, so project_ must stay declared before it.
class FontRuleTest : public testing::Test {
 protected:
  FontRuleTest() {
    // NAME and OPTIONS arrive as cache entries from Configure. OPTIONS is a CMake list, so
    // semicolons separate the keywords from their values.
    project_.Write("CMakeLists.txt",
                   "cmake_minimum_required(VERSION 3.25)\n"
                   "project(probe LANGUAGES C)\n"
                   "find_package(talvorin REQUIRED)\n"
                   "add_executable(probe main.c)\n"
                   "talvorin_add_font(probe ${NAME} ${OPTIONS})\n");
    // The source has to compile under the -Werror flags that Configure sets, hence the (void)
    // casts. The probe exits 0 only when it has written all of text_font, which the build loop
    // runs and checks.
    project_.Write("main.c",
                   "#include <stdio.h>\n"
                   "#include \"text_font.h\"\n"
                   "#define T(s) s\n"
                   "static const char *greeting = T(\"\xE6\xB8\xA9\xE5\xBA\xA6\");\n"
                   "static const char *debug = \"debug\";\n"
                   "int main(void) {\n"
                   "  (void)greeting;\n"
                   "  (void)debug;\n"
                   "  return fwrite(text_font, 1, sizeof text_font, stdout) == sizeof text_font ? 0 : 1;\n"
                   "}\n");
    // The first step lists no strings.txt, and the third rewrites it.
    project_.Write("strings.txt", "ABC");
  }

  // The name defaults to text_font, which is the name ByHand passes as --name, so the two headers
  // can be compared byte for byte.
  RunResult Configure(const std::string& options, const std::string& name = "text_font") const {
    return package_.Configure(project_.Path(), build_, {"NAME=" + name, "OPTIONS=" + options});
  }
  // Yields nullopt when the rule left no header, which the failure test relies on.
  std::optional<std::string> Header() const { return ReadFile(build_ + "/talvorin/probe/text_font.h"); }

  // What the installed talvorin-font writes from the same arguments.
  std::optional<std::string> ByHand(std::vector<std::string> arguments) const {
    const TempFolder direct;
    // The tool path is prepended and the fixed name and output are appended, so a step lists only
    // its fonts and options. ByHand still returns whatever was written even when the exit check
    // fails.
    arguments.insert(arguments.begin(), package_.Prefix() + "/bin/talvorin-font");
    arguments.insert(arguments.end(), {"--name", "text_font", "-o", direct / "text_font.h"});
    EXPECT_EQ(RunProgram(arguments, project_.Path()).ExitStatus, 0);
    return direct.Read("text_font.h");
  }

  InstalledPackage package_;
  TempFolder project_;
  std::string build_ = project_ / "build";
};

// One build, step by step: each step's header is talvorin-font's by hand
// and differs from the step before, so a new string, a changed font or a
// changed option made it again; a build with nothing changed runs nothing.
TEST_F(FontRuleTest, MakesTheHeaderAgainWhenStringsFontsOrOptionsChange) {
  // The CMake options name main.c and strings.txt relative to the project, while the by-hand run
  // gets these absolute paths. Equal headers show the rule resolves them to the same files.
  const std::string main_c = project_ / "main.c", strings = project_ / "strings.txt";
  struct Step {
    std::string options;
    std::vector<std::string> by_hand;
    std::string new_strings;  // written to strings.txt first, unless empty
  };
  // Each step changes one thing from the one before. It adds strings.txt, then adds a character to
  // its contents, then swaps fonts, size, range, chars and strict, then switches to MACRO.
  const Step steps[] = {
      {"FONT;" + Misaki + ";SIZE;8;CHARS_FROM;main.c", {Misaki, "--size", "8", "--chars-from", main_c}, ""},
      {"FONT;" + Misaki + ";SIZE;8;CHARS_FROM;main.c;strings.txt",
       {Misaki, "--size", "8", "--chars-from", main_c, "--chars-from", strings},
       ""},
      {"FONT;" + Misaki + ";SIZE;8;CHARS_FROM;main.c;strings.txt",
       {Misaki, "--size", "8", "--chars-from", main_c, "--chars-from", strings},
       "ABC\xE6\x99\xB4"},
      {"FONT;" + Efont + ";" + Misaki + ";SIZE;12;CHARS_FROM;main.c;strings.txt;RANGE;U+30-0x39;CHARS;xyz;STRICT",
       {Efont, Misaki, "--size", "12", "--chars-from", main_c, "--chars-from", strings, "--chars", "xyz", "--range",
        "U+30-0x39", "--strict"},
       ""},
      {"FONT;" + Misaki + ";SIZE;8;CHARS_FROM;main.c;MACRO;T",
       {Misaki, "--size", "8", "--chars-from", main_c, "--macro", "T"},
       ""},
  };
  // Starts empty, so the first step's header only has to exist to differ.
  std::optional<std::string> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.options);
    if (!step.new_strings.empty()) {
      sleep(1);  // make compares times to the second on some file systems
      project_.Write("strings.txt", step.new_strings);
    }
    // Every step reconfigures the same build folder, so each build is incremental and must notice
    // the change by itself.
    const RunResult configure = Configure(step.options);
    ASSERT_EQ(configure.ExitStatus, 0) << Transcript(configure);
    const RunResult make = package_.Build(build_);
    ASSERT_EQ(make.ExitStatus, 0) << Transcript(make);
    ASSERT_TRUE(Header().has_value());
    EXPECT_EQ(Header(), ByHand(step.by_hand));
    EXPECT_NE(Header(), before);
    before = Header();
    // Runs the probe, which writes the header's bytes, so a header that compiles but is empty or
    // unused fails here.
    EXPECT_FALSE(RunProgram({build_ + "/probe"}, build_).Output.empty());
  }
  // A last build with nothing changed must print no talvorin-font line.
  EXPECT_EQ(Transcript(package_.Build(build_)).find("talvorin-font:"), std::string::npos);
}

TEST_F(FontRuleTest, AFailedRunFailsTheBuildWithTheToolsMessageAndNoHeader) {
  // Long enough to be read as a font, but not one, so the tool itself must refuse it.
  project_.Write("broken.ttf", "This is no font at all, but long enough to look at.");
  ASSERT_EQ(Configure("FONT;broken.ttf;SIZE;8").ExitStatus, 0);
  const RunResult make = package_.Build(build_);
  EXPECT_NE(make.ExitStatus, 0);
  EXPECT_NE(Transcript(make).find("broken.ttf"), std::string::npos) << Transcript(make);
  EXPECT_FALSE(Header().has_value());

  // STRICT with a character that the font lacks.
  ASSERT_EQ(Configure("FONT;" + Misaki + ";SIZE;8;CHARS;\xF0\x9F\x98\x80;STRICT").ExitStatus, 0);
  // The build folder is reused, and after the first failure it has no header, so a failing STRICT
  // run must not leave one behind either.
  EXPECT_NE(package_.Build(build_).ExitStatus, 0);
  EXPECT_FALSE(Header().has_value());
}

// Configuring refuses exactly the sizes and ranges that talvorin-font
// refuses as a bad command line.
TEST_F(FontRuleTest, SizesAndRangesAreCheckedWhenConfiguring) {
  struct Option {
    std::string keyword, option, wanted;
    std::vector<std::string> values;
  };
  // Each list mixes values meant to pass with values meant to fail. The test does not decide which
  // is which but asks the tool, so CMake must agree with it case by case.
  const Option options[] = {
      {"SIZE",
       "--size",
       "a size in pixels from 1 to 255",
       {"8", "1", "255", "008", "0", "256", "-8", "8px", "1e1", "99999999999"}},
      {"RANGE",
       "--range",
       "A-B, two code points from U+0000 to U+10FFFF with A <= B (such as U+3040-U+30FF)",
       {"U+3040-U+30FF", "0x41-0x5A", "65-90", "u+41-U+41", "U+0-U+7F", "U+10FFFF-U+10FFFF", "U+30FF-U+3040",
        "U+41-U+110000", "A-Z", "U+41", "U+41-", "0x-0x1", "U+41-U+42-U+43", "99999999-99999999"}},
  };
  for (const Option& option : options) {
    for (const std::string& value : option.values) {
      SCOPED_TRACE(option.keyword + " " + value);
      std::vector<std::string> words = {package_.Prefix() + "/bin/talvorin-font",
                                        Misaki,
                                        "--size",
                                        "8",
                                        "--chars",
                                        "A",
                                        "-o",
                                        project_ / "by_hand.h"};
      if (option.keyword == "SIZE") {
        // Index 3 is the value after --size in the word list above.
        words[3] = value;
      } else {
        words.insert(words.end(), {"--range", value});
      }
      // 1: a command line taken, but a font that cannot be drawn so large.
      const int tool = RunProgram(words, project_.Path()).ExitStatus;
      // Exit status 2 marks a refused command line, and any other status would make the comparison
      // below meaningless.
      ASSERT_TRUE(tool == 0 || tool == 1 || tool == 2);
      const std::string size = option.keyword == "SIZE" ? value : "8";
      const std::string range = option.keyword == "RANGE" ? ";RANGE;" + value : "";
      const RunResult configure = Configure("FONT;" + Misaki + ";SIZE;" + size + ";CHARS;A" + range);
      // Configuring must succeed exactly when the tool took the command line, including the exit-1
      // cases.
      EXPECT_EQ(configure.ExitStatus == 0, tool != 2) << Transcript(configure);
      if (tool == 2) {
        // The message must name the keyword and value and end with the accepted form and a
        // newline.
        EXPECT_NE(Transcript(configure).find("talvorin_add_font: " + option.keyword + " " + value + " is not " +
                                             option.wanted + "\n"),
                  std::string::npos)
            << Transcript(configure);
      }
    }
  }
}

TEST_F(FontRuleTest, MistakesInTheCallFailWhenConfiguring) {
  struct Case {
    std::string name, options, message;
  };
  // Each case has a single mistake. Configuring must fail with a message naming it, reporting
  // missing files by their absolute path in the project.
  const Case cases[] = {
      {"text_font", "SIZE;8", "talvorin_add_font: FONT is missing"},
      {"text_font", "FONT;" + Misaki, "talvorin_add_font: SIZE is missing"},
      {"text_font", "FONT;missing.ttf;SIZE;8",
       "talvorin_add_font: FONT " + (project_ / "missing.ttf") + " does not exist"},
      {"text_font", "FONT;" + Misaki + ";SIZE;8;CHARS_FROM;gone.c",
       "talvorin_add_font: CHARS_FROM " + (project_ / "gone.c") + " does not exist"},
      {"text_font", "FONT;" + Misaki + ";SIZE;8;BOLD", "talvorin_add_font: unknown arguments: BOLD"},
      {"text_font", "FONT;" + Misaki + ";SIZE;8;CHARS;abc;MACRO;T",
       "talvorin_add_font: MACRO takes literals from CHARS_FROM sources, and none is given"},
      {"text_font", "FONT;" + Misaki + ";SIZE;8;CHARS_FROM;main.c;MACRO;T(s)",
       "talvorin_add_font: MACRO T(s) is not a C identifier"},
      {"9fonts", "FONT;" + Misaki + ";SIZE;8", "talvorin_add_font: name 9fonts is not a C identifier"},
      {"text-font", "FONT;" + Misaki + ";SIZE;8", "talvorin_add_font: name text-font is not a C identifier"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.options);
    const RunResult configure = Configure(test.options, test.name);
    EXPECT_NE(configure.ExitStatus, 0);
    EXPECT_NE(Transcript(configure).find(test.message), std::string::npos) << Transcript(configure);
  }
}

}  // namespace
