// Any bytes as a Windows command line: split into arguments, read into the
// settings, and every argument read as an integer, each checked against a
// plain model of the rules.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"
#include "convert/settings.h"
#include "fuzz/check.h"
#include "platform/command_line.h"
#include "runtime/string_routines.h"

namespace {

bool IsSeparator(char c) { return c >= 0x01 && c <= 0x20; }

void CheckSplit(std::string_view line, const std::vector<std::string>& arguments) {
  std::size_t total = 0;
  std::string quoted;
  for (const std::string& argument : arguments) {
    FUZZ_CHECK(!argument.empty());
    FUZZ_CHECK(argument.find_first_of(std::string_view("\"\0", 2)) == std::string::npos);
    total += argument.size();
    quoted += " \"" + argument + "\"";
  }
  FUZZ_CHECK(total <= line.size());
  // Quoting every argument keeps them as they are.
  FUZZ_CHECK(SplitCommandLine(quoted) == arguments);
  if (line.find('"') == std::string_view::npos) {
    // Without quotes the split is by separators alone.
    std::vector<std::string> words;
    std::string word;
    for (const char c : line.substr(0, line.find('\0'))) {
      if (!IsSeparator(c)) {
        word += c;
      } else if (!word.empty()) {
        words.push_back(std::move(word));
        word.clear();
      }
    }
    if (!word.empty()) words.push_back(word);
    FUZZ_CHECK(words == arguments);
  }
}

// The integer text of a number option: blanks, then "$" and hexadecimal
// digits, or an optional sign and decimal digits; nothing after them. The
// value is read with the standard library's own number parser.
std::optional<std::int32_t> ModelInteger(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
  const bool hex = text.starts_with('$');
  const bool negative = text.starts_with('-');
  if (hex || negative || text.starts_with('+')) text.remove_prefix(1);
  const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10).ec != std::errc{}) {
    return std::nullopt;
  }
  // Hexadecimal is a 32-bit pattern; decimal a signed 32-bit number.
  const std::uint64_t largest = hex ? 0xFFFFFFFF : negative ? 0x80000000 : 0x7FFFFFFF;
  if (value > largest) return std::nullopt;
  if (hex) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

void CheckInteger(std::string_view text) {
  const std::optional<std::int32_t> value = TryStrToInt(text);
  FUZZ_CHECK(value == ModelInteger(text));
  if (!value) return;
  // Printing and reading again gives the same number, in either base.
  char hex[9];
  const auto [end, error] = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(*value), 16);
  FUZZ_CHECK(error == std::errc{});
  FUZZ_CHECK(TryStrToInt(std::to_string(*value)) == value);
  FUZZ_CHECK(TryStrToInt("  $" + std::string(hex, end)) == value);
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The word switches, each setting one field, compared without case.
struct WordSwitch {
  std::string_view Name;
  bool TConvertSettings::*Field;
  bool Value;
};
constexpr WordSwitch WordSwitches[] = {
    {"/DEC", &TConvertSettings::DecimalMode, true},
    {"/REV", &TConvertSettings::ReverseMode, true},
    {"/NMMP", &TConvertSettings::MonoMapMode, false},
};

const WordSwitch* WordSwitchOf(const std::string& argument) {
  for (const WordSwitch& word : WordSwitches) {
    if (Upper(argument) == word.Name) return &word;
  }
  return nullptr;
}

// The bytes per line a number option sets: 0 or from 4 to 64.
std::optional<std::int32_t> BytesPerLineOf(const std::string& argument) {
  if (!argument.starts_with('/') || WordSwitchOf(argument) != nullptr) return std::nullopt;
  const std::optional<std::int32_t> value = ModelInteger(std::string_view(argument).substr(1));
  if (value && (*value == 0 || (*value >= 4 && *value <= 64))) return value;
  return std::nullopt;
}

bool Accepted(const std::string& argument) {
  return WordSwitchOf(argument) != nullptr || BytesPerLineOf(argument).has_value();
}

struct Expectation {
  TArgumentsOutcome Asked;
  TConvertSettings Settings;
};

// What the arguments ask for, and the settings they leave: the input name
// first; then every switch before the first argument that is refused has
// taken effect, a word switch once seen for good, the last number option
// over the ones before it.
Expectation Expect(const std::vector<std::string>& arguments) {
  Expectation expected{TArgumentsOutcome::Syntax, {}};
  if (arguments.empty()) return expected;
  expected.Settings.InputFileName = arguments[0];
  const auto switches = arguments.begin() + 1;
  const auto refused = std::find_if_not(switches, arguments.end(), Accepted);
  expected.Asked = refused == arguments.end() ? TArgumentsOutcome::Convert : TArgumentsOutcome::Refused;
  const std::vector<std::string> taken(switches, refused);
  for (const WordSwitch& word : WordSwitches) {
    if (std::ranges::any_of(taken, [&](const std::string& argument) { return WordSwitchOf(argument) == &word; })) {
      expected.Settings.*word.Field = word.Value;
    }
  }
  const auto number = std::ranges::find_if(
      taken.rbegin(), taken.rend(), [](const std::string& argument) { return BytesPerLineOf(argument).has_value(); });
  if (number != taken.rend()) expected.Settings.BytesPerLine = *BytesPerLineOf(*number);
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  CheckInteger(line);

  std::vector<std::string> arguments = SplitCommandLine(line);
  CheckSplit(line, arguments);
  for (const std::string& argument : arguments) CheckInteger(std::string_view(argument).substr(1));

  // The first word names the program.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  Settings.InputFileName.clear();
  SetDefaultSettings();
  const TArgumentsOutcome asked = ReadArguments(arguments);
  const Expectation expected = Expect(arguments);
  FUZZ_CHECK(asked == expected.Asked);
  FUZZ_CHECK(Settings.InputFileName == expected.Settings.InputFileName);
  FUZZ_CHECK(Settings.BytesPerLine == expected.Settings.BytesPerLine);
  FUZZ_CHECK(Settings.ReverseMode == expected.Settings.ReverseMode);
  FUZZ_CHECK(Settings.DecimalMode == expected.Settings.DecimalMode);
  FUZZ_CHECK(Settings.MonoMapMode == expected.Settings.MonoMapMode);
  return 0;
}
