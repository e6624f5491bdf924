#include "prepare_command/option_table.h"

#include <algorithm>
#include <charconv>

#include "convert/mmp_layout.h"

namespace {

using Id = MessageId;

constexpr std::string_view ScaleWords[] = {"fit", "stretch", "none"};
constexpr ScaleMode Scales[] = {ScaleMode::Fit, ScaleMode::Stretch, ScaleMode::None};
constexpr std::string_view RotateWords[] = {"0", "90", "180", "270"};
constexpr std::string_view DitherWords[] = {"none", "floyd-steinberg", "atkinson", "ordered"};
constexpr DitherMethod Dithers[] = {DitherMethod::None, DitherMethod::FloydSteinberg, DitherMethod::Atkinson,
                                    DitherMethod::Ordered};
constexpr std::string_view BackgroundWords[] = {"white", "black"};
constexpr std::string_view AutoWord[] = {"auto"};
constexpr std::string_view LayoutWords[] = {"mmp", "adafruit", "xbm"};
constexpr ImageLayout Layouts[] = {ImageLayout::Mmp, ImageLayout::Adafruit, ImageLayout::Xbm};

PrepareOptions& Of(PrepareArguments& arguments) { return arguments.Options; }

constexpr PrepareOption Table[] = {
    {.Name = "--size",
     .Value = OptionValue::Size,
     .Min = 1,
     .Max = static_cast<int>(MmpMaxWidth),
     .SecondMax = static_cast<int>(MmpMaxHeight),
     .Help = Id::HelpSize,
     .Refusal = Id::BadSize,
     .Set =
         [](PrepareArguments& a, const ReadValue& v) {
           Of(a).Size = PictureSize{static_cast<std::size_t>(v.First), static_cast<std::size_t>(v.Second)};
         }},
    {.Name = "--scale",
     .Value = OptionValue::Word,
     .Words = ScaleWords,
     .Help = Id::HelpScale,
     .Refusal = Id::BadScale,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).Scale = Scales[*v.Word]; },
     .Default = "fit"},
    {.Name = "--rotate",
     .Value = OptionValue::Word,
     .Words = RotateWords,
     .Help = Id::HelpRotate,
     .Refusal = Id::BadRotate,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).QuarterTurns = static_cast<int>(*v.Word); },
     .Default = "0"},
    {.Name = "--flip-x",
     .Help = Id::HelpFlipX,
     .Set = [](PrepareArguments& a, const ReadValue&) { Of(a).FlipX = true; }},
    {.Name = "--flip-y",
     .Help = Id::HelpFlipY,
     .Set = [](PrepareArguments& a, const ReadValue&) { Of(a).FlipY = true; }},
    {.Name = "--levels",
     .Value = OptionValue::Pair,
     .Words = AutoWord,
     .Min = 0,
     .Max = 255,
     .Help = Id::HelpLevels,
     .Refusal = Id::BadLevels,
     .Set =
         [](PrepareArguments& a, const ReadValue& v) {
           ToneOptions& tone = Of(a).Tone;
           tone.AutoLevels = v.Word.has_value();
           tone.Black = v.Word ? 0 : v.First;
           tone.White = v.Word ? 255 : v.Second;
         }},
    {.Name = "--brightness",
     .Value = OptionValue::Number,
     .Min = -255,
     .Max = 255,
     .Help = Id::HelpBrightness,
     .Refusal = Id::BadBrightness,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).Tone.Brightness = v.First; },
     .Default = "0"},
    {.Name = "--contrast",
     .Value = OptionValue::Number,
     .Min = -100,
     .Max = 100,
     .Help = Id::HelpContrast,
     .Refusal = Id::BadContrast,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).Tone.Contrast = v.First; },
     .Default = "0"},
    {.Name = "--gamma",
     .Value = OptionValue::Hundredths,
     .Min = 10,
     .Max = 1000,
     .Help = Id::HelpGamma,
     .Refusal = Id::BadGamma,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).Tone.GammaHundredths = v.First; },
     .Default = "1"},
    {.Name = "--threshold",
     .Value = OptionValue::Number,
     .Words = AutoWord,
     .Min = 1,
     .Max = 255,
     .Help = Id::HelpThreshold,
     .Refusal = Id::BadThreshold,
     .Set = [](PrepareArguments& a,
               const ReadValue& v) { Of(a).Threshold = v.Word ? std::nullopt : std::optional<int>(v.First); },
     .Default = "auto"},
    {.Name = "--dither",
     .Value = OptionValue::Word,
     .Words = DitherWords,
     .Help = Id::HelpDither,
     .Refusal = Id::BadDither,
     .Set = [](PrepareArguments& a, const ReadValue& v) { Of(a).Dither = Dithers[*v.Word]; },
     .Default = "none"},
    {.Name = "--invert",
     .Help = Id::HelpInvert,
     .Set = [](PrepareArguments& a, const ReadValue&) { Of(a).Invert = true; }},
    {.Name = "--background",
     .Value = OptionValue::Word,
     .Words = BackgroundWords,
     .Help = Id::HelpBackground,
     .Refusal = Id::BadBackground,
     .Set =
         [](PrepareArguments& a, const ReadValue& v) {
           Of(a).Background = *v.Word == 0 ? BackgroundColour::White : BackgroundColour::Black;
         },
     .Default = "white"},
    {.Name = "-o",
     .Value = OptionValue::Text,
     .Help = Id::HelpOutput,
     .Set = [](PrepareArguments& a, const ReadValue& v) { a.Output = std::string(v.Text); },
     .Shapes = false},
    {.Name = "--layout",
     .Value = OptionValue::Word,
     .Words = LayoutWords,
     .Help = Id::HelpLayout,
     .Refusal = Id::BadLayout,
     .Set = [](PrepareArguments& a, const ReadValue& v) { a.Layout = Layouts[*v.Word]; },
     .Default = "mmp",
     .Shapes = false},
    {.Name = "--name",
     .Value = OptionValue::Text,
     .Help = Id::HelpName,
     .Set = [](PrepareArguments& a, const ReadValue& v) { a.Name = std::string(v.Text); },
     .Shapes = false},
    {.Name = "--animation",
     .Help = Id::HelpAnimation,
     .Set = [](PrepareArguments& a, const ReadValue&) { a.Animation = true; },
     .Shapes = false},
    {.Name = "--delay",
     .Value = OptionValue::Number,
     .Min = 1,
     .Max = 65535,
     .Help = Id::HelpDelay,
     .Refusal = Id::BadDelay,
     .Set = [](PrepareArguments& a, const ReadValue& v) { a.DelayMs = static_cast<unsigned>(v.First); },
     .Default = "100",
     .Shapes = false},
    {.Name = "--help",
     .Alias = "-h",
     .Help = Id::HelpHelp,
     .Set = [](PrepareArguments& a, const ReadValue&) { a.Action = PrepareAction::Help; },
     .Shapes = false,
     .Answers = true},
    {.Name = "--version",
     .Help = Id::HelpVersion,
     .Set = [](PrepareArguments& a, const ReadValue&) { a.Action = PrepareAction::Version; },
     .Shapes = false,
     .Answers = true},
};

// Every value that can be refused says why; text cannot be, as the reader
// never hands it over empty. (std::all_of: the page's libc++ has no
// ranges algorithms.)
static_assert(std::all_of(std::begin(Table), std::end(Table), [](const PrepareOption& option) {
  return option.Refusal || option.Value == OptionValue::None || option.Value == OptionValue::Text;
}));

// Decimal digits, with a minus sign where negative numbers are allowed.
std::optional<int> Whole(std::string_view text, bool signedNumber) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || (text.front() == '-' && !signedNumber) || error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> InRange(std::optional<int> value, int min, int max) {
  return value && *value >= min && *value <= max ? value : std::nullopt;
}

// "2", "2.5" or "0.45" in hundredths.
std::optional<int> Hundredths(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto whole = InRange(Whole(text.substr(0, point), false), 0, 1'000'000);
  if (!whole || decimals.size() > 2 || (point != std::string_view::npos && decimals.empty())) return std::nullopt;
  const auto fraction = decimals.empty() ? std::optional<int>(0) : Whole(decimals, false);
  if (!fraction) return std::nullopt;
  return *whole * 100 + *fraction * (decimals.size() == 1 ? 10 : 1);
}

// Two whole numbers split at the separator, each within its range.
std::optional<ReadValue> Two(std::string_view text, std::string_view separators, int min, int max, int secondMax) {
  const std::size_t at = text.find_first_of(separators);
  if (at == std::string_view::npos) return std::nullopt;
  const auto first = InRange(Whole(text.substr(0, at), false), min, max);
  const auto second = InRange(Whole(text.substr(at + 1), false), min, secondMax);
  if (!first || !second) return std::nullopt;
  return ReadValue{std::nullopt, *first, *second, text};
}

}  // namespace

std::span<const PrepareOption> PrepareOptionTable() { return Table; }

std::string_view OptionValueName(OptionValue value) {
  switch (value) {
    case OptionValue::Word:
      return "word";
    case OptionValue::Number:
      return "number";
    case OptionValue::Hundredths:
      return "hundredths";
    case OptionValue::Size:
      return "size";
    case OptionValue::Pair:
      return "pair";
    case OptionValue::None:
    case OptionValue::Text:
      break;
  }
  return "";
}

std::optional<ReadValue> ReadOptionValue(const PrepareOption& option, std::string_view text) {
  for (std::size_t i = 0; i < option.Words.size(); ++i) {
    if (text == option.Words[i]) return ReadValue{i, 0, 0, text};
  }
  switch (option.Value) {
    case OptionValue::None:
    case OptionValue::Word:
      return std::nullopt;
    case OptionValue::Text:
      return text.empty() ? std::nullopt : std::optional(ReadValue{std::nullopt, 0, 0, text});
    case OptionValue::Number:
    case OptionValue::Hundredths: {
      const auto number = InRange(option.Value == OptionValue::Number ? Whole(text, option.Min < 0) : Hundredths(text),
                                  option.Min, option.Max);
      return number ? std::optional(ReadValue{std::nullopt, *number, 0, text}) : std::nullopt;
    }
    case OptionValue::Size:
      return Two(text, "xX", option.Min, option.Max, option.SecondMax);
    case OptionValue::Pair: {
      const auto pair = Two(text, ",", option.Min, option.Max, option.Max);
      return pair && pair->First < pair->Second ? pair : std::nullopt;
    }
  }
  return std::nullopt;
}

std::string OptionValueFor(const PrepareOption& option, std::uint32_t pick) {
  if (pick < option.Words.size()) return std::string(option.Words[pick]);
  pick -= static_cast<std::uint32_t>(option.Words.size());
  // A number from min to max, and from what is left of the pick another.
  const auto within = [](std::uint32_t from, int min, int max) {
    return min + static_cast<int>(from % static_cast<std::uint32_t>(max - min + 1));
  };
  const int number = within(pick, option.Min, option.Max);
  switch (option.Value) {
    case OptionValue::None:
      return "";
    case OptionValue::Text:
      return "out" + std::to_string(pick) + ".bmp";
    case OptionValue::Word:
      return std::string(option.Words[pick % option.Words.size()]);
    case OptionValue::Number:
      // The top early too, for a range wider than the picks go.
      return std::to_string(pick == 1 ? option.Max : number);
    case OptionValue::Hundredths:
      return std::to_string(number / 100) + (number % 100 < 10 ? ".0" : ".") + std::to_string(number % 100);
    case OptionValue::Size:
      return std::to_string(number) + "x" + std::to_string(within(pick / 7, option.Min, option.SecondMax));
    case OptionValue::Pair: {
      const int first = within(pick, option.Min, option.Max - 1);
      return std::to_string(first) + "," + std::to_string(within(pick / 3, first + 1, option.Max));
    }
  }
  return "";
}
