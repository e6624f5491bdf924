#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One option of a command as the reader of its command line sees it. Each
// command keeps its own table, whose entries also say how their values are
// checked and what they set; CommandOptionsOf gives the reader's view of it.
struct CommandOption {
  std::string_view Name{};   // "--size", or one letter such as "-o"
  std::string_view Alias{};  // another spelling, such as "-h"
  bool TakesValue = false;
  bool Repeats = false;  // may be given more than once
  bool Answers = false;  // --help, --version: what follows is not read
};

// An option as given: its entry in the table and its value, never empty
// for one that takes a value.
struct GivenOption {
  std::size_t Index = 0;
  std::string Value;
};

enum class OptionFault { Unknown, Repeated, MissingValue };

// Why reading stopped: the argument as given for an unknown option, the
// option's name as given otherwise.
struct OptionProblem {
  OptionFault Fault = OptionFault::Unknown;
  std::string Argument;
};

struct CommandLine {
  std::vector<GivenOption> Options;  // in the order given
  std::vector<std::string> Operands;
  // Reading stops at the first problem, and after an option that answers.
  std::optional<OptionProblem> Problem;
};

// Reads arguments, the program name not included, in order:
// - an argument of two or more characters that starts with "-" is an
//   option, any other an operand; after "--" every argument is an operand;
// - a value follows its option as the next argument, whatever it is, or
//   after "=" (--size=128x64); a one-letter option also takes it attached
//   (-Iinclude). An empty value is a missing one, and "=" after a switch
//   makes an unknown option;
// - an option that does not repeat may be given once.
CommandLine ReadCommandLine(std::span<const CommandOption> options, std::span<const std::string> arguments);

// The reader's view of a command's table, whose entries have Name, Alias,
// Repeats, Answers and TakesValue().
template <typename Entry>
std::vector<CommandOption> CommandOptionsOf(std::span<const Entry> table) {
  std::vector<CommandOption> options;
  for (const Entry& entry : table) {
    options.push_back({entry.Name, entry.Alias, entry.TakesValue(), entry.Repeats, entry.Answers});
  }
  return options;
}
