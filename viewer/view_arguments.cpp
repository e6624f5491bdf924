#include "viewer/view_arguments.h"

#include <span>
#include <string_view>
#include <utility>

#include "command_options/command_line_reader.h"
#include "command_options/option_messages.h"
#include "viewer/view_error.h"

namespace {

// The widest image an MMP header can describe.
constexpr std::size_t MaxWidth = 65535;
// A bounded number of times, so that a terminal gets back its prompt.
constexpr std::size_t MaxLoops = 1000;

// A number from 1 to most in decimal digits; refused with that message.
std::size_t CountValue(const std::string& text, std::size_t most, ViewMessageId refusal) {
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > most) {
      value = 0;
      break;
    }
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value < 1 || value > most) throw ViewError(refusal);
  return value;
}

// The text with each backslash and n made a line break, as a shell passes
// "a\nb" as it is; a doubled backslash stands for one, any other is kept.
std::string WithLineBreaks(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\');
    if (escape) ++i;
    lines += escape && text[i] == 'n' ? '\n' : text[i];
  }
  return lines;
}

// One option of talvorin-view; Set raises ViewError for a value it
// refuses.
struct ViewOption {
  std::string_view Name{};
  std::string_view Alias{};
  bool Valued = false;
  ViewMessageId Help{};  // its line in the usage
  void (*Set)(ViewOptions& options, const std::string& value) = nullptr;
  bool Repeats = false;
  bool Answers = false;  // --help, --version

  constexpr bool TakesValue() const { return Valued; }
};

using Id = ViewMessageId;

constexpr ViewOption Table[] = {
    {.Name = "--full-size",
     .Help = Id::HelpFullSize,
     .Set = [](ViewOptions& o, const std::string&) { o.FullSize = true; }},
    {.Name = "--pbm",
     .Valued = true,
     .Help = Id::HelpPbm,
     .Set = [](ViewOptions& o, const std::string& v) { o.PbmFile = v; }},
    {.Name = "--reverse", .Help = Id::HelpReverse, .Set = [](ViewOptions& o, const std::string&) { o.Reverse = true; }},
    {.Name = "--width",
     .Valued = true,
     .Help = Id::HelpWidth,
     .Set = [](ViewOptions& o, const std::string& v) { o.Width = CountValue(v, MaxWidth, Id::BadWidth); }},
    {.Name = "-I",
     .Valued = true,
     .Help = Id::HelpInclude,
     .Set = [](ViewOptions& o, const std::string& v) { o.IncludeFolders.push_back(v); },
     .Repeats = true},
    {.Name = "--text",
     .Valued = true,
     .Help = Id::HelpText,
     .Set = [](ViewOptions& o, const std::string& v) { o.Text = WithLineBreaks(v); }},
    {.Name = "--apng",
     .Valued = true,
     .Help = Id::HelpApng,
     .Set = [](ViewOptions& o, const std::string& v) { o.ApngFile = v; }},
    {.Name = "--loops",
     .Valued = true,
     .Help = Id::HelpLoops,
     .Set = [](ViewOptions& o,
               const std::string& v) { o.Loops = static_cast<unsigned>(CountValue(v, MaxLoops, Id::BadLoops)); }},
    {.Name = "--help",
     .Alias = "-h",
     .Help = Id::HelpHelp,
     .Set = [](ViewOptions& o, const std::string&) { o.Help = true; },
     .Answers = true},
    {.Name = "--version",
     .Help = Id::HelpVersion,
     .Set = [](ViewOptions& o, const std::string&) { o.Version = true; },
     .Answers = true},
};

ViewOptions Refused(std::string why) {
  ViewOptions refused;
  refused.Refusal = std::move(why);
  return refused;
}

ViewOptions Read(const std::vector<std::string>& arguments, const MessageTexts& texts) {
  const CommandLine line = ReadCommandLine(CommandOptionsOf(std::span<const ViewOption>(Table)), arguments);
  ViewOptions options;
  for (const GivenOption& given : line.Options) Table[given.Index].Set(options, given.Value);
  if (line.Problem) return Refused(OptionProblemText(texts, *line.Problem));
  if (options.Help || options.Version) return options;
  if (line.Operands.empty()) throw ViewError(ViewMessageId::NoFile);
  if (line.Operands.size() > 1) throw ViewError(ViewMessageId::OneFile, {line.Operands[0], line.Operands[1]});
  options.InputFile = line.Operands.front();
  return options;
}

}  // namespace

ViewOptions ReadViewArguments(const std::vector<std::string>& arguments, const MessageTexts& texts) {
  try {
    return Read(arguments, texts);
  } catch (const ViewError& error) {
    return Refused(ViewErrorMessage(texts, error));
  }
}

std::string ViewUsage(const MessageTexts& texts) {
  std::string usage;
  const auto add = [&](ViewMessageId id) { usage += ViewMessage(texts, {id, {}}) + '\n'; };
  for (auto id = Id::Usage1; id <= Id::Usage11; id = static_cast<Id>(static_cast<int>(id) + 1)) add(id);
  for (const ViewOption& option : Table) add(option.Help);
  add(Id::UsageValues);
  return usage;
}
