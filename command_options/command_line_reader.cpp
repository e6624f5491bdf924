#include "command_options/command_line_reader.h"

namespace {

// The entry so named, or none.
std::optional<std::size_t> Find(std::span<const CommandOption> options, std::string_view name) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (name == options[i].Name || (!options[i].Alias.empty() && name == options[i].Alias)) return i;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const CommandOption> options, std::span<const std::string> arguments) {
  CommandLine line;
  const auto stop = [&line](OptionFault fault, std::string_view argument) {
    line.Problem = OptionProblem{fault, std::string(argument)};
    return line;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      line.Operands.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--size=128x64", and "-Iinclude" for one letter.
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      attached = argument.substr(equals + 1);
    }
    std::optional<std::size_t> index = Find(options, name);
    if (!index && !argument.starts_with("--")) {
      name = argument.substr(0, 2);
      index = Find(options, name);
      if (index && options[*index].TakesValue) attached = argument.substr(2);
      if (!attached) index.reset();
    }
    if (!index || (attached && !options[*index].TakesValue)) return stop(OptionFault::Unknown, argument);
    const CommandOption& option = options[*index];
    if (!option.Repeats) {
      for (const GivenOption& given : line.Options) {
        if (given.Index == *index) return stop(OptionFault::Repeated, name);
      }
    }
    GivenOption given{*index, {}};
    if (option.TakesValue) {
      if (!attached && i + 1 < arguments.size()) attached = arguments[++i];
      if (!attached || attached->empty()) return stop(OptionFault::MissingValue, name);
      given.Value = *attached;
    }
    line.Options.push_back(std::move(given));
    if (option.Answers) break;
  }
  return line;
}
