#include "font_command/option_table.h"

#include <charconv>

#include "c_header/array_header.h"

namespace {

constexpr FontOption Table[] = {
    {.Name = "--size",
     .Placeholder = "PX",
     .Value = FontValue::Number,
     .Min = 1,
     .Max = 255,
     .Help = FontMessageId::HelpSize,
     .Wanted = "a size in pixels from 1 to 255",
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Size = v.Number; }},
    {.Name = "--chars",
     .Placeholder = "TEXT",
     .Value = FontValue::Text,
     .Help = FontMessageId::HelpChars,
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Chars.emplace_back(v.Text); },
     .Repeats = true},
    {.Name = "--chars-from",
     .Placeholder = "FILE",
     .Value = FontValue::File,
     .Help = FontMessageId::HelpCharsFrom,
     .Set = [](FontArguments& a, const FontReadValue& v) { a.CharsFrom.emplace_back(v.Text); },
     .Repeats = true},
    {.Name = "--macro",
     .Placeholder = "NAME",
     .Value = FontValue::Identifier,
     .Help = FontMessageId::HelpMacro,
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Macros.emplace_back(v.Text); },
     .Repeats = true},
    {.Name = "--range",
     .Placeholder = "A-B",
     .Value = FontValue::CodePoints,
     .Min = 0,
     .Max = 0x10FFFF,
     .Help = FontMessageId::HelpRange,
     .Wanted = "A-B, two code points from U+0000 to U+10FFFF with A <= B (such as U+3040-U+30FF)",
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Ranges.push_back(v.Range); },
     .Repeats = true},
    {.Name = "--name",
     .Placeholder = "NAME",
     .Value = FontValue::Identifier,
     .Help = FontMessageId::HelpName,
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Name = std::string(v.Text); }},
    {.Name = "-o",
     .Placeholder = "FILE",
     .Value = FontValue::File,
     .Help = FontMessageId::HelpOutput,
     .Set = [](FontArguments& a, const FontReadValue& v) { a.Output = std::string(v.Text); }},
    {.Name = "--strict",
     .Help = FontMessageId::HelpStrict,
     .Set = [](FontArguments& a, const FontReadValue&) { a.Strict = true; }},
    {.Name = "--help",
     .Alias = "-h",
     .Help = FontMessageId::HelpHelp,
     .Set = [](FontArguments& a, const FontReadValue&) { a.Action = FontAction::Help; },
     .Answers = true},
    {.Name = "--version",
     .Help = FontMessageId::HelpVersion,
     .Set = [](FontArguments& a, const FontReadValue&) { a.Action = FontAction::Version; },
     .Answers = true},
};

std::optional<unsigned long> Number(std::string_view text, int base) {
  unsigned long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// U+XXXX, 0xXXXX or decimal, up to max.
std::optional<char32_t> CodePoint(std::string_view text, unsigned long max) {
  std::optional<unsigned long> value;
  if (text.starts_with("U+") || text.starts_with("u+") || text.starts_with("0x") || text.starts_with("0X")) {
    value = Number(text.substr(2), 16);
  } else {
    value = Number(text, 10);
  }
  if (!value || *value > max) return std::nullopt;
  return static_cast<char32_t>(*value);
}

}  // namespace

std::span<const FontOption> FontOptionTable() { return Table; }

std::optional<FontReadValue> ReadFontOptionValue(const FontOption& option, std::string_view text) {
  const auto min = static_cast<unsigned long>(option.Min), max = static_cast<unsigned long>(option.Max);
  switch (option.Value) {
    case FontValue::None:
      return std::nullopt;
    case FontValue::Text:
      return FontReadValue{.Text = text};
    case FontValue::File:
      return text.empty() ? std::nullopt : std::optional(FontReadValue{.Text = text});
    case FontValue::Identifier:
      return IsArrayName(text) ? std::optional(FontReadValue{.Text = text}) : std::nullopt;
    case FontValue::Number: {
      const auto number = Number(text, 10);
      if (!number || *number < min || *number > max) return std::nullopt;
      return FontReadValue{.Number = static_cast<int>(*number), .Text = text};
    }
    case FontValue::CodePoints: {
      const std::size_t dash = text.find('-');
      if (dash == std::string_view::npos) return std::nullopt;
      const auto first = CodePoint(text.substr(0, dash), max);
      const auto last = CodePoint(text.substr(dash + 1), max);
      if (!first || !last || *first < min || *first > *last) return std::nullopt;
      return FontReadValue{.Range = {*first, *last}, .Text = text};
    }
  }
  return std::nullopt;
}
