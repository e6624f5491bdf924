#include "font_command/arguments.h"

#include <charconv>
#include <string_view>

namespace {

// Every option: its name, its value's name (empty for a switch) and what it
// does, for the parser and for --help alike.
struct Option {
  std::string_view Name;
  std::string_view Value;
  std::string_view Help;
};

constexpr Option Options[] = {
    {"--size", "PX", "the pixel size, 1 to 255 (required)"},
    {"--chars", "TEXT", "take the characters of TEXT"},
    {"--chars-from", "FILE", "take the literals' characters of a C, C++ or .ino source, or all of another file"},
    {"--range", "A-B", "take code points A to B (U+XXXX, 0xXXXX or decimal)"},
    {"--name", "NAME", "the array's name (default: from the output file's name)"},
    {"-o", "FILE", "the header to write (default: FONT_PX.h in the current folder)"},
    {"--strict", "", "fail when a character is in none of the fonts"},
    {"--help", "", "show this text"},
    {"--version", "", "show the version"},
};

const Option* Find(std::string_view name) {
  for (const Option& option : Options) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

std::optional<unsigned long> Number(std::string_view text, int base) {
  unsigned long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<char32_t> CodePoint(std::string_view text) {
  std::optional<unsigned long> value;
  if (text.starts_with("U+") || text.starts_with("u+") || text.starts_with("0x") || text.starts_with("0X")) {
    value = Number(text.substr(2), 16);
  } else {
    value = Number(text, 10);
  }
  if (!value || *value > 0x10FFFF) return std::nullopt;
  return static_cast<char32_t>(*value);
}

std::optional<CodePointRange> Range(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = CodePoint(text.substr(0, dash));
  const auto last = CodePoint(text.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return CodePointRange{*first, *last};
}

bool IsIdentifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Takes an option's value; the refusal when the value is not one it takes.
std::optional<std::string> Take(FontArguments& result, std::string_view option, const std::string& value) {
  if (option == "--size") {
    const auto size = Number(value, 10);
    if (!size || *size < 1 || *size > 255) return "--size wants a number from 1 to 255: " + value;
    result.Size = static_cast<int>(*size);
  } else if (option == "--chars") {
    result.Chars.push_back(value);
  } else if (option == "--chars-from") {
    if (value.empty()) return "--chars-from wants a file";
    result.CharsFrom.push_back(value);
  } else if (option == "--range") {
    const auto range = Range(value);
    if (!range) return "--range wants A-B, code points up to U+10FFFF with A not above B: " + value;
    result.Ranges.push_back(*range);
  } else if (option == "--name") {
    if (!IsIdentifier(value)) return "--name wants a C identifier: " + value;
    result.Name = value;
  } else if (option == "-o") {
    if (value.empty()) return "-o wants a file";
    result.Output = value;
  }
  return std::nullopt;
}

}  // namespace

FontArguments ReadFontArguments(std::span<const std::string> arguments) {
  FontArguments result;
  const auto refuse = [&](std::string why) {
    FontArguments refused;
    refused.Refusal = std::move(why);
    return refused;
  };
  bool optionsEnded = false, help = false, version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      result.Fonts.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const Option* option = Find(name);
    if (option == nullptr) return refuse("unknown option: " + argument);
    if (option->Value.empty()) {
      if (equals != std::string::npos) return refuse(name + " takes no value");
      help = help || name == "--help";
      version = version || name == "--version";
      result.Strict = result.Strict || name == "--strict";
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return refuse(name + " needs a value");
    }
    if (auto refusal = Take(result, name, value)) return refuse(*refusal);
  }
  if (help) {
    result.Action = FontAction::Help;
  } else if (version) {
    result.Action = FontAction::Version;
  } else if (result.Fonts.empty()) {
    return refuse("no font named");
  } else if (result.Size == 0) {
    return refuse("--size is required");
  } else {
    result.Action = FontAction::Make;
  }
  return result;
}

std::vector<std::string> FontUsage() {
  std::vector<std::string> lines{
      "Usage: talvorin-font FONT... --size PX [options]",
      "Makes a C header holding the glyphs of the chosen characters for talvorin_draw.h, from BDF, PCF, TrueType "
      "or OpenType fonts; each character comes from the first font that has it."};
  for (const Option& option : Options) {
    std::string left = "  " + std::string(option.Name);
    if (!option.Value.empty()) left += " " + std::string(option.Value);
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    lines.push_back(left + std::string(option.Help));
  }
  lines.push_back("Without --chars, --chars-from and --range: printable ASCII.");
  return lines;
}
