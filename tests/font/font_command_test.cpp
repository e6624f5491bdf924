// The talvorin-font command as a user runs it: what it writes and under
// which name, its exit statuses and messages, and that a failure leaves
// nothing behind.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/sjis.h"

namespace {

// Absolute font paths: these tests need the fonts installed at exactly these places.
const std::string Misaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
// A gzip-compressed PCF bitmap font, with one pixel size as the error case below expects.
const std::string Efont = "/usr/share/fonts/X11/misc/b16.pcf.gz";

// Prepends the executable and runs in the folder. It overwrites any locale in options with LANG
// only; the default C.UTF-8 gives the English messages most cases expect.
RunResult Font(const TempFolder& folder, std::vector<std::string> arguments, RunOptions options = {},
               const std::string& lang = "C.UTF-8") {
  arguments.insert(arguments.begin(), TALVORIN_FONT_EXECUTABLE);
  options.Locale = {{"LANG", lang}};
  return RunProgram(arguments, folder.Path(), options);
}

// NAME_SIZE of a header: its bytes.
std::string TableSize(const std::string& header) {
  std::smatch size;
  return std::regex_search(header, size, std::regex("#define [A-Z0-9_]+_SIZE ([0-9]+)")) ? size[1].str() : "?";
}

// Splits on newlines without a trailing empty entry. For "x\n", the first pass pushes "x" and
// start becomes 2, the size, so the loop ends with one line. Text with no newline yields itself,
// and empty text yields nothing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// With no -o, the file is named after the font's stem plus _size. The array name is the output
// stem with '-' and '.' turned into '_', and a leading digit gets a font_ prefix. --name overrides
// the array name, and "--" ends the options so the font after it is positional.
TEST(FontCommandTest, NamesTheHeaderAfterTheFontOrTheOutput) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string File, Array;
  };
  const Case cases[] = {
      {{Misaki, "--size", "8"}, "misaki_gothic_8.h", "misaki_gothic_8"},
      {{Efont, "--size=16"}, "b16_16.h", "b16_16"},
      {{Misaki, "--size", "8", "-o", "my-font.v2.h"}, "my-font.v2.h", "my_font_v2"},
      {{Misaki, "--size", "8", "-o", "8px.h"}, "8px.h", "font_8px"},
      {{"--size", "8", "--name", "text_font", "-o", "x.h", "--", Misaki}, "x.h", "text_font"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult run = Font(folder, c.Arguments);
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::map<std::string, std::string> files = folder.Files();
    // Exactly one file means no temporary or partial file is left next to the header.
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(files.contains(c.File)) << files.begin()->first;
    EXPECT_NE(files.at(c.File).find("static const unsigned char " + c.Array + "["), std::string::npos);
    // One line sums up what was written.
    EXPECT_EQ(run.Errors, c.File + ": 95 characters, " + TableSize(files.at(c.File)) + " bytes\n");
  }
}

TEST(FontCommandTest, NamesTheMissingCharactersInOneLine) {
  TempFolder folder;
  // Ranges accept U+ and 0x forms mixed. Without --strict, missing characters still exit 0: one
  // line names each missing code with its character, then the summary counts the two found (A and
  // U+3042).
  const RunResult run = Font(folder, {Misaki, "--size", "8", "--chars", "A\u3042\u3040", "--range", "U+3094-0x3095"});
  EXPECT_EQ(run.ExitStatus, 0);
  const std::string header = folder.Read("misaki_gothic_8.h").value_or("");
  EXPECT_EQ(run.Errors,
            "talvorin-font: 3 characters are in none of the fonts: U+3040 \u3040 U+3094 \u3094 U+3095 \u3095\n"
            "misaki_gothic_8.h: 2 characters, " +
                TableSize(header) + " bytes, 3 missing: \u3040 \u3094 \u3095\n");

  // Runs as ranges, and no more than a line's worth of entries.
  TempFolder wide;
  // Over the whole code space, missing runs collapse to ranges and the warning line ends in
  // "more". The summary lists at most 16 characters then "...", so all standard error stays under
  // 4000 bytes.
  const RunResult all = Font(wide, {Misaki, "--size", "8", "--range", "0-0x10FFFF"});
  EXPECT_EQ(all.ExitStatus, 0);
  const std::vector<std::string> lines = Lines(all.Errors);
  ASSERT_EQ(lines.size(), 2u) << all.Errors;
  EXPECT_TRUE(std::regex_search(lines[0], std::regex(" U\\+[0-9A-F]{4}-U\\+[0-9A-F]{4} "))) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" more")) << lines[0];
  EXPECT_TRUE(
      std::regex_match(lines[1], std::regex("misaki_gothic_8\\.h: [0-9]+ characters, [0-9]+ bytes, [0-9]+ missing: "
                                            "(\\S+ ){16}\\.\\.\\.")))
      << lines[1];
  EXPECT_LT(all.Errors.size(), 4000u);

  TempFolder strict;
  // --strict makes any missing character a failure with status 1 and a single line, and no header
  // is written.
  const RunResult refused = Font(strict, {Misaki, "--size", "8", "--chars", "A\u3040", "--strict"});
  EXPECT_EQ(refused.ExitStatus, 1);
  EXPECT_EQ(Lines(refused.Errors).size(), 1u);
  EXPECT_TRUE(strict.Files().empty());
}

// The literal inside the // comment is not taken. The print literal's three escaped bytes form one
// character and its \xFF is skipped with a warning naming file and line. words.txt adds one more
// character, for 2 in all. The warning does not make --strict fail.
TEST(FontCommandTest, TakesCharactersFromSourcesWithWarnings) {
  TempFolder folder;
  folder.Write("sketch.ino", "// \"\xE6\xBC\xA2\" not taken\nprint(\"\\xE6\\xB8\\xA9\\xFF\");\n");
  folder.Write("words.txt", "\xE5\xBA\xA6\n");
  const RunResult run = Font(folder, {Misaki, "--size", "8", "--chars-from", "sketch.ino", "--chars-from", "words.txt",
                                      "-o", "f.h", "--strict"});
  EXPECT_EQ(run.ExitStatus, 0);
  const std::string header = folder.Read("f.h").value_or("");
  EXPECT_EQ(run.Errors,
            "talvorin-font: sketch.ino: line 2: escaped bytes that are not UTF-8 skipped\n"
            "f.h: 2 characters, " +
                TableSize(header) + " bytes\n");
  EXPECT_NE(header.find("2 characters"), std::string::npos) << header.substr(0, 200);
}

// Each font gets only the strings of its own macro: debug strings outside
// it, and the other macro's strings, stay out.
TEST(FontCommandTest, TakesOnlyTheLiteralsOfTheNamedMacros) {
  TempFolder folder;
  folder.Write("sketch.ino",
               "#define JA(s) s\n#define EN(s) s\n"
               "void loop() {\n  printf(\"debug %d\\n\", 1);\n"
               "  show(JA(\"\xE3\x81\x82\" \"\xE3\x81\x84\"), EN(\"Hi\"));\n  Serial.print(\"\xE6\xBC\xA2\");\n}\n");
  folder.Write("other.c", "const char *t = JA(\"\xE3\x81\x86\");\nconst char *u = \"zz\";\n");
  struct Case {
    std::vector<std::string> Macros;
    std::string Characters;
  };
  const Case cases[] = {
      {{"JA"}, "3 characters"},  // あ い from the sketch, う from other.c
      {{"EN"}, "2 characters"},  // H i
      {{"JA", "EN"}, "5 characters"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{Misaki,         "--size",  "8",  "--chars-from", "sketch.ino",
                                       "--chars-from", "other.c", "-o", "f.h",          "--strict"};
    // Each macro is given with its own --macro option.
    for (const std::string& macro : c.Macros) arguments.insert(arguments.end(), {"--macro", macro});
    const RunResult run = Font(folder, arguments);
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::string header = folder.Read("f.h").value_or("");
    // The count is looked for on the header's first line only, so a count elsewhere in the header
    // cannot match.
    EXPECT_NE(header.substr(0, header.find('\n')).find(c.Characters), std::string::npos) << header.substr(0, 200);
  }
  // The glyphs themselves: the JA table draws あいう and nothing else.
  const RunResult ja = Font(folder, {Misaki, "--size", "8", "--chars-from", "sketch.ino", "--chars-from", "other.c",
                                     "--macro", "JA", "-o", "ja.h"});
  ASSERT_EQ(ja.ExitStatus, 0) << ja.Errors;
  const RunResult exact = Font(folder, {Misaki, "--size", "8", "--chars", "\xE3\x81\x86\xE3\x81\x84\xE3\x81\x82",
                                        "--name", "ja", "-o", "exact.h"});
  ASSERT_EQ(exact.ExitStatus, 0) << exact.Errors;
  EXPECT_EQ(folder.Read("ja.h"), folder.Read("exact.h"));
}

TEST(FontCommandTest, RefusesABadCommandLineWithStatus2) {
  // Each case is refused before any file is read. The cases are: no --size or no font; a size
  // outside 1 to 255, non-numeric or without a value; a reversed, out-of-range or non-numeric
  // range; names and macros that are not identifiers; bad UTF-8 in --chars; an unknown option or a
  // value on a flag; an empty output; and --macro without --chars-from. In the last case a.c does
  // not even exist, yet the status is still 2.
  const std::vector<std::vector<std::string>> cases = {
      {Misaki},
      {"--size", "8"},
      {Misaki, "--size", "0"},
      {Misaki, "--size", "256"},
      {Misaki, "--size", "8px"},
      {Misaki, "--size"},
      {Misaki, "--size", "8", "--range", "0x50-0x40"},
      {Misaki, "--size", "8", "--range", "U+10FFFF-U+110000"},
      {Misaki, "--size", "8", "--range", "A-Z"},
      {Misaki, "--size", "8", "--name", "9lives"},
      {Misaki, "--size", "8", "--name", "a-b"},
      {Misaki, "--size", "8", "--chars", "\xFF"},
      {Misaki, "--size", "8", "--bold"},
      {Misaki, "--size", "8", "--strict=yes"},
      {Misaki, "--size", "8", "-o", ""},
      {Misaki, "--size", "8", "--macro", "JA"},
      {Misaki, "--size", "8", "--chars", "a", "--macro", "JA"},
      {Misaki, "--size", "8", "--chars-from", "a.c", "--macro", "J-A"},
  };
  for (const auto& arguments : cases) {
    TempFolder folder;
    const RunResult run = Font(folder, arguments);
    // The last argument is logged to tell the failing case apart.
    EXPECT_EQ(run.ExitStatus, 2) << arguments.back();
    EXPECT_TRUE(run.Errors.starts_with("talvorin-font: ")) << run.Errors;
    EXPECT_TRUE(folder.Files().empty());
  }
}

TEST(FontCommandTest, RefusesInOneLineAndPointsToTheHelp) {
  TempFolder folder;
  // An option given twice is refused with exactly two lines, the second pointing to --help.
  const RunResult run = Font(folder, {Misaki, "--size", "8", "--size", "9"});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Errors,
            "talvorin-font: --size given more than once\nTry 'talvorin-font --help' for more information.\n");
}

// Under a Japanese locale: Japanese, in CP932 where the locale is Shift_JIS.
TEST(FontCommandTest, SpeaksJapaneseUnderAJapaneseLocale) {
  struct Case {
    std::string Locale;
    std::vector<std::string> Arguments;
    int Status;
    std::string Errors;
  };
  // Messages, including the missing-character list, the summary and the file error, follow the
  // locale. For the Shift_JIS locale the expected text is passed through Sjis. BYTES stands for
  // the table size, which is only known after the run.
  const Case cases[] = {
      {"ja_JP.UTF-8",
       {Misaki, "--size", "8", "--chars", "A\u2603", "-o", "f.h"},
       0,
       "talvorin-font: \u3069\u306E\u30D5\u30A9\u30F3\u30C8\u306B\u3082\u306A\u3044\u6587\u5B57\u304C 1 "
       "\u500B\u3042\u308A\u307E\u3059: U+2603 \u2603\n"
       "f.h: 1 \u6587\u5B57\u3001BYTES \u30D0\u30A4\u30C8\u30011 \u6587\u5B57\u306A\u3057: \u2603\n"},
      {"ja_JP.UTF-8",
       {Misaki, "--size", "0"},
       2,
       "talvorin-font: --size \u306B\u306F 1\uFF5E255 \u306E\u6570\u3092\u6307\u5B9A\u3057\u3066\u304F\u3060"
       "\u3055\u3044: 0\n\u8A73\u3057\u304F\u306F 'talvorin-font --help' \u3092\u5B9F\u884C\u3057\u3066\u304F"
       "\u3060\u3055\u3044\u3002\n"},
      {"ja_JP.SJIS",
       {Misaki, "--size", "8", "--chars", "A", "-o", "f.h"},
       0,
       Sjis("f.h: 1 \u6587\u5B57\u3001BYTES \u30D0\u30A4\u30C8\n")},
      {"ja_JP.UTF-8",
       {"absent.ttf", "--size", "8"},
       1,
       "talvorin-font: absent.ttf: \u30D5\u30A1\u30A4\u30EB\u304C\u3042\u308A\u307E\u305B\u3093\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult run = Font(folder, c.Arguments, {}, c.Locale);
    EXPECT_EQ(run.ExitStatus, c.Status) << c.Locale;
    std::string expected = c.Errors;
    // Replaces BYTES with the size read from the f.h just written; the cases without BYTES are
    // compared as they stand.
    if (const std::size_t at = expected.find("BYTES"); at != std::string::npos) {
      expected.replace(at, 5, TableSize(folder.Read("f.h").value_or("")));
    }
    EXPECT_EQ(run.Errors, expected) << c.Locale;
  }
}

// The first of --help and --version wins over anything after it.
TEST(FontCommandTest, HelpAndVersionGoToStandardOutput) {
  TempFolder folder;
  // The first of --version and --help wins. -h before --bogus prints usage to standard output with
  // nothing on standard error, exit 0, and no file written.
  const RunResult version = Font(folder, {"--version", "--help"});
  EXPECT_EQ(version.ExitStatus, 0);
  EXPECT_EQ(version.Output, "talvorin-font " TALVORIN_VERSION "\n");
  const RunResult help = Font(folder, {"-h", "--bogus"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_EQ(help.Errors, "");
  EXPECT_TRUE(help.Output.starts_with("Usage: talvorin-font FONT... --size PX [options]\n")) << help.Output;
  EXPECT_TRUE(folder.Files().empty());
}

TEST(FontCommandTest, FailsOnBadInputWithOneLineAndStatus1) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Says;
  };
  // The real fonts are read so truncated copies can be made. If a read fails, value_or gives an
  // empty string and the halves are empty too.
  const std::string misakiBytes = ReadFile(Misaki).value_or("");
  const std::string efontBytes = ReadFile(Efont).value_or("");
  // Each case fails with status 1 and one line. The cases are: text that is no font, a font cut in
  // half, an absent file, a directory as font, a size the bitmap font lacks, bad UTF-8 in a source
  // or text file, an output that is a directory, and an output naming an input.
  const Case cases[] = {
      {{"text.txt", "--size", "8"}, "text.txt: not a font"},
      {{"half.ttf", "--size", "8"}, "half.ttf: "},
      {{"half.pcf.gz", "--size", "16"}, "half.pcf.gz: "},
      {{"absent.ttf", "--size", "8"}, "absent.ttf: no such file"},
      {{".", "--size", "8"}, ".: not a regular file"},
      {{Efont, "--size", "12"}, "b16.pcf.gz: no 12 px size; it has 16 px"},
      {{Misaki, "--size", "8", "--chars-from", "bad.c"}, "bad.c: line 2: bytes that are not UTF-8"},
      {{Misaki, "--size", "8", "--chars-from", "bad.txt"}, "bad.txt: line 2: bytes that are not UTF-8"},
      {{Misaki, "--size", "8", "--chars-from", "absent.c"}, "absent.c: no such file"},
      {{Misaki, "--size", "8", "-o", "folder"}, "folder: exists and is not a regular file"},
      {{Misaki, "--size", "8", "--chars-from", "text.txt", "-o", "text.txt"}, "text.txt: would write over an input"},
  };
  // A fresh folder holds every input for each case; "folder" is made as a real directory with
  // mkdir.
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("text.txt", "Not a font at all.\n");
    folder.Write("half.ttf", misakiBytes.substr(0, misakiBytes.size() / 2));
    folder.Write("half.pcf.gz", efontBytes.substr(0, efontBytes.size() / 2));
    folder.Write("bad.c", "int a;\nconst char *s = \"\xE3\x81\";\n");
    folder.Write("bad.txt", "ok\n\xC0\xAF\n");
    ASSERT_EQ(RunProgram({"mkdir", "folder"}, folder.Path()).ExitStatus, 0);
    // The snapshot taken before the run must equal the folder afterwards, so a failure neither
    // writes a header nor alters text.txt.
    const std::map<std::string, std::string> before = folder.Files();
    const RunResult run = Font(folder, c.Arguments);
    EXPECT_EQ(run.ExitStatus, 1) << c.Says;
    EXPECT_EQ(Lines(run.Errors).size(), 1u) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Says), std::string::npos) << run.Errors;
    EXPECT_TRUE(folder.Files() == before) << c.Says << ": the folder changed";
  }
}

// A file size limit of 100 bytes makes writing the header fail partway. A signal of 0 with exit 1
// means the program reported the failure itself. The empty folder means the partial output was
// removed.
TEST(FontCommandTest, AFailedWriteLeavesNothingBehind) {
  TempFolder folder;
  RunOptions limited;
  limited.FileSizeLimit = 100;
  const RunResult run = Font(folder, {Misaki, "--size", "8", "-o", "font.h"}, limited);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Signal, 0);
  EXPECT_NE(run.Errors.find("font.h: cannot write ("), std::string::npos) << run.Errors;
  EXPECT_TRUE(folder.Files().empty());
}

}  // namespace
