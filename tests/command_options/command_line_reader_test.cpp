#include "command_options/command_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_options/option_messages.h"

namespace {

constexpr CommandOption Options[] = {
    {.Name = "--size", .TakesValue = true},
    {.Name = "--flip"},
    {.Name = "-I", .TakesValue = true, .Repeats = true},
    {.Name = "-o", .TakesValue = true},
    {.Name = "--help", .Alias = "-h", .Answers = true},
    {.Name = "--version", .Answers = true},
};

// "--size=8 -I=inc | a.png b.png", then "! repeated --size" where reading stopped.
std::string Read(const std::vector<std::string>& arguments) {
  const CommandLine line = ReadCommandLine(Options, arguments);
  std::string text;
  for (const GivenOption& given : line.Options) {
    text += std::string(Options[given.Index].Name) + (given.Value.empty() ? "" : "=" + given.Value) + " ";
  }
  text += "|";
  for (const std::string& operand : line.Operands) text += " " + operand;
  if (line.Problem) {
    constexpr const char* Faults[] = {"unknown", "repeated", "missing"};
    text += " ! " + std::string(Faults[static_cast<int>(line.Problem->Fault)]) + " " + line.Problem->Argument;
  }
  return text;
}

TEST(CommandLineReader, ReadsEveryCommandByTheSameRules) {
  const struct {
    std::vector<std::string> arguments;
    std::string read;
  } cases[] = {
      // Values after a space or "=", and attached to one letter.
      {{"a.png", "--size", "8", "b"}, "--size=8 | a.png b"},
      {{"--size=8=x", "--flip"}, "--size=8=x --flip |"},
      {{"-Iinc", "-I", "x", "-oout.bmp"}, "-I=inc -I=x -o=out.bmp |"},
      // The next argument is the value whatever it looks like.
      {{"--size", "-5", "-o", "--"}, "--size=-5 -o=-- |"},
      {{"--size", "--help"}, "--size=--help |"},
      // "-" is an operand; after "--" everything is.
      {{"-", "--", "--flip", "-I", "--"}, "| - --flip -I --"},
      {{""}, "| "},
      // The first of --help and --version wins, and nothing after it is read.
      {{"-h"}, "--help |"},
      {{"a", "--help", "--bogus", "--flip", "--flip"}, "--help | a"},
      {{"--version", "--help"}, "--version |"},
      {{"--flip", "--help", "--version"}, "--flip --help |"},
      {{"--bogus", "--help"}, "| ! unknown --bogus"},
      // Unknown: no abbreviations, no value to a switch, no letters run together.
      {{"--siz", "8"}, "| ! unknown --siz"},
      {{"a", "--flip=yes"}, "| a ! unknown --flip=yes"},
      {{"--flip="}, "| ! unknown --flip="},
      {{"-hx"}, "| ! unknown -hx"},
      {{"-x"}, "| ! unknown -x"},
      {{"--=8"}, "| ! unknown --=8"},
      // Missing and empty values.
      {{"--size"}, "| ! missing --size"},
      {{"--size="}, "| ! missing --size"},
      {{"--size", "", "a"}, "| ! missing --size"},
      {{"a", "-I"}, "| a ! missing -I"},
      // Only an option that repeats may come again, in any spelling.
      {{"--size", "8", "--size=9"}, "--size=8 | ! repeated --size"},
      {{"--flip", "x", "--flip"}, "--flip | x ! repeated --flip"},
      {{"-I", "a", "-Ib"}, "-I=a -I=b |"},
  };
  for (const auto& c : cases) {
    std::string given;
    for (const std::string& argument : c.arguments) given += "'" + argument + "' ";
    EXPECT_EQ(Read(c.arguments), c.read) << given;
  }
}

TEST(CommandLineReader, SaysWhyInEitherLanguage) {
  const MessageTexts english{};
  const MessageTexts japanese{MessageLanguage::Japanese, true};
  const struct {
    OptionProblem problem;
    std::string english, japanese;
  } cases[] = {
      {{OptionFault::Unknown, "--bogus=1"}, "unknown option: --bogus=1", "不明なオプションです: --bogus=1"},
      {{OptionFault::Repeated, "--size"}, "--size given more than once", "--size は 1 回だけ指定してください"},
      {{OptionFault::MissingValue, "-o"}, "-o needs a value", "-o には値が必要です"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OptionProblemText(english, c.problem), c.english);
    EXPECT_EQ(OptionProblemText(japanese, c.problem), c.japanese);
  }
  EXPECT_EQ(TryHelpText(english, "talvorin-view"), "Try 'talvorin-view --help' for more information.");
  EXPECT_EQ(TryHelpText(japanese, "talvorin-view"), "詳しくは 'talvorin-view --help' を実行してください。");
  // CP932: "詳しくは" is 8 bytes, then the program's name as given.
  EXPECT_TRUE(TryHelpText({MessageLanguage::Japanese, false}, "talvorin-font")
                  .starts_with("\x8F\xDA\x82\xB5\x82\xAD\x82\xCD 'talvorin-font"));
}

}  // namespace
