#include "font_command/run.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "command_options/option_messages.h"
#include "font/characters.h"
#include "font/font_table.h"
#include "font/render.h"
#include "font_command/arguments.h"
#include "font_command/header_text.h"
#include "font_command/messages.h"
#include "font_command/output_name.h"
#include "talvorin_draw.h"

namespace {

constexpr std::string_view Program = "talvorin-font: ";

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The characters the arguments choose, and warnings about what was skipped.
TakenCharacters ChosenCharacters(const FontArguments& arguments, const FileReader& read) {
  TakenCharacters chosen;
  const auto take = [&](const std::vector<char32_t>& characters) {
    chosen.Characters.insert(chosen.Characters.end(), characters.begin(), characters.end());
  };
  for (const std::string& text : arguments.Chars) take(TextCharacters(text));
  for (const std::string& file : arguments.CharsFrom) {
    const std::string text = Text(read(file));
    try {
      if (IsSourceFileName(file)) {
        TakenCharacters literals = LiteralCharacters(text, arguments.Macros);
        take(literals.Characters);
        for (const std::string& warning : literals.Warnings) chosen.Warnings.push_back(file + ": " + warning);
      } else {
        take(TextCharacters(text));
      }
    } catch (const TextError& error) {
      throw TextError(file + ": " + error.what());
    }
  }
  for (const CodePointRange& range : arguments.Ranges) {
    for (char32_t character = range.First; character <= range.Last; ++character) {
      chosen.Characters.push_back(character);
    }
  }
  if (arguments.Chars.empty() && arguments.CharsFrom.empty() && arguments.Ranges.empty()) {
    for (char32_t character = 0x20; character <= 0x7E; ++character) chosen.Characters.push_back(character);
  }
  std::erase_if(chosen.Characters, [](char32_t character) { return !IsGlyphCharacter(character); });
  return chosen;
}

// The most entries the line about missing characters names before it only
// counts the rest.
constexpr std::size_t MissingEntries = 64;

std::string CodeName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

// One line naming the characters, as U+XXXX and the character itself; a
// run of three or more as U+XXXX-U+YYYY, so a wide --range stays short.
std::string MissingLine(const MessageTexts& texts, const std::vector<char32_t>& missing) {
  const FontMessageId id = missing.size() == 1 ? FontMessageId::MissingOne : FontMessageId::MissingMany;
  std::string line = std::string(Program) + FontMessage(texts, id, {std::to_string(missing.size())});
  std::size_t entries = 0, i = 0;
  for (; i < missing.size() && entries < MissingEntries; ++entries) {
    std::size_t end = i + 1;
    while (end < missing.size() && missing[end] == missing[end - 1] + 1) ++end;
    if (end - i >= 3) {
      line += " " + CodeName(missing[i]) + "-" + CodeName(missing[end - 1]);
    } else {
      end = i + 1;
      line += " " + CodeName(missing[i]) + " " + Utf8(missing[i]);
    }
    i = end;
  }
  if (i < missing.size()) line += FontMessage(texts, FontMessageId::MissingMore, {std::to_string(missing.size() - i)});
  return line;
}

// The most missing characters the summary shows.
constexpr std::size_t SummaryMissing = 16;

// The line once the header is written: its characters and bytes, and the
// first of the characters none of the fonts has.
std::string WrittenLine(const MessageTexts& texts, const std::string& name, std::size_t characters, std::size_t bytes,
                        const std::vector<char32_t>& missing) {
  const std::string count = characters == 1
                                ? FontMessage(texts, FontMessageId::OneCharacter)
                                : FontMessage(texts, FontMessageId::Characters, {std::to_string(characters)});
  if (missing.empty()) return FontMessage(texts, FontMessageId::Written, {name, count, std::to_string(bytes)});
  std::string shown;
  // Appended piece by piece: GCC 12 warns wrongly (-Wstringop-overflow) at
  // " " + text once optimised across files.
  for (std::size_t i = 0; i < missing.size() && i < SummaryMissing; ++i) {
    if (i != 0) shown += ' ';
    shown += Utf8(missing[i]);
  }
  if (missing.size() > SummaryMissing) shown += " ...";
  return FontMessage(texts, FontMessageId::WrittenMissing,
                     {name, count, std::to_string(bytes), std::to_string(missing.size()), shown});
}

FontOutcome Failed(std::string message) {
  FontOutcome outcome;
  outcome.Messages.push_back(std::string(Program) + message);
  return outcome;
}

}  // namespace

FontOutcome RunFont(std::span<const std::string> argumentList, const FileReader& read, const MessageTexts& texts) {
  const FontArguments arguments = ReadFontArguments(argumentList, texts);
  FontOutcome outcome;
  switch (arguments.Action) {
    case FontAction::Refuse:
      outcome.Status = 2;
      outcome.Messages = {std::string(Program) + arguments.Refusal, TryHelpText(texts, "talvorin-font")};
      return outcome;
    case FontAction::Help:
      outcome.Status = 0;
      outcome.Messages = FontUsage(texts);
      return outcome;
    case FontAction::Version:
      outcome.Status = 0;
      outcome.Messages = {FontMessage(texts, FontMessageId::Version, {TALVORIN_VERSION})};
      return outcome;
    case FontAction::Make:
      break;
  }
  for (const std::string& text : arguments.Chars) {
    try {
      TextCharacters(text);
    } catch (const TextError&) {
      outcome.Status = 2;
      outcome.Messages = {std::string(Program) + FontMessage(texts, FontMessageId::CharsNotUtf8)};
      return outcome;
    }
  }

  try {
    const TakenCharacters chosen = ChosenCharacters(arguments, read);
    std::vector<FontFile> fonts;
    for (const std::string& font : arguments.Fonts) fonts.push_back({font, read(font)});
    const RenderedCharacters rendered = RenderCharacters(fonts, arguments.Size, chosen.Characters);
    for (const std::string& warning : chosen.Warnings) outcome.Messages.push_back(std::string(Program) + warning);
    if (!rendered.Missing.empty()) outcome.Messages.push_back(MissingLine(texts, rendered.Missing));
    if (arguments.Strict && !rendered.Missing.empty()) return outcome;

    std::vector<std::uint8_t> table;
    try {
      table = FontTable(rendered.Set);
    } catch (const std::invalid_argument& error) {
      return Failed(FontMessage(texts, FontMessageId::GlyphTooLarge,
                                {arguments.Fonts.front(), std::to_string(arguments.Size), error.what()}));
    } catch (const TableTooLarge& error) {
      return Failed(
          FontMessage(texts, FontMessageId::TableTooLarge,
                      {std::to_string(rendered.Set.Glyphs.size()), std::to_string(arguments.Size), error.what()}));
    }
    // The drawing code's own check, so that no fault of the writer reaches a panel.
    if (const int fault = talvorin_font_check(table.data(), table.size()); fault != TALVORIN_FONT_SOUND) {
      return Failed(FontMessage(texts, FontMessageId::FailsCheck, {std::to_string(fault)}));
    }
    outcome.OutputName = arguments.Output.value_or(DefaultHeaderName(arguments.Fonts.front(), arguments.Size));
    const std::string name = arguments.Name.value_or(ArrayNameFor(outcome.OutputName));
    std::string fontNames;
    for (const std::string& font : arguments.Fonts) {
      const std::size_t slash = font.find_last_of('/');
      fontNames += (fontNames.empty() ? "" : ", ") + font.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    outcome.Header = FontHeaderText(name,
                                    fontNames + " at " + std::to_string(arguments.Size) + " px, " +
                                        std::to_string(rendered.Set.Glyphs.size()) + " characters",
                                    table);
    outcome.Inputs = arguments.Fonts;
    outcome.Inputs.insert(outcome.Inputs.end(), arguments.CharsFrom.begin(), arguments.CharsFrom.end());
    outcome.Written =
        WrittenLine(texts, outcome.OutputName, rendered.Set.Glyphs.size(), table.size(), rendered.Missing);
    outcome.Status = 0;
  } catch (const UnreadableFile& error) {
    return Failed(error.what());
  } catch (const TextError& error) {
    return Failed(error.what());
  } catch (const FontError& error) {
    return Failed(error.what());
  }
  return outcome;
}
