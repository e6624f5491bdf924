#include "prepare_command/arguments.h"

#include <charconv>
#include <string_view>

#include "convert/mmp_layout.h"

namespace {

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<PictureSize> ReadSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = WholeNumber(text.substr(0, x));
  const auto height = WholeNumber(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
  if (static_cast<std::size_t>(*width) > MmpMaxWidth || static_cast<std::size_t>(*height) > MmpMaxHeight) {
    return std::nullopt;
  }
  return PictureSize{static_cast<std::size_t>(*width), static_cast<std::size_t>(*height)};
}

template <typename Value>
struct Named {
  std::string_view Name;
  Value Is;
};

template <typename Value, std::size_t Count>
std::optional<Value> ReadNamed(std::string_view text, const Named<Value> (&names)[Count]) {
  for (const auto& named : names) {
    if (text == named.Name) return named.Is;
  }
  return std::nullopt;
}

constexpr Named<ScaleMode> ScaleNames[] = {
    {"fit", ScaleMode::Fit}, {"stretch", ScaleMode::Stretch}, {"none", ScaleMode::None}};
constexpr Named<DitherMethod> DitherNames[] = {{"none", DitherMethod::None},
                                               {"floyd-steinberg", DitherMethod::FloydSteinberg},
                                               {"atkinson", DitherMethod::Atkinson},
                                               {"ordered", DitherMethod::Ordered}};
constexpr Named<BackgroundColour> BackgroundNames[] = {{"white", BackgroundColour::White},
                                                       {"black", BackgroundColour::Black}};
constexpr Named<int> RotateNames[] = {{"0", 0}, {"90", 1}, {"180", 2}, {"270", 3}};

// Sets the option that takes a value; false when the value is not one it takes.
bool SetValued(PrepareArguments& result, std::string_view option, std::string_view value, MessageId& refusal) {
  PrepareOptions& options = result.Options;
  if (option == "-o") {
    result.Output = std::string(value);
    return !value.empty();
  }
  if (option == "--size") {
    refusal = MessageId::BadSize;
    options.Size = ReadSize(value);
    return options.Size.has_value();
  }
  if (option == "--threshold") {
    refusal = MessageId::BadThreshold;
    if (value == "auto") {
      options.Threshold.reset();
      return true;
    }
    options.Threshold = WholeNumber(value);
    return options.Threshold && *options.Threshold >= 1 && *options.Threshold <= 255;
  }
  if (option == "--scale") {
    refusal = MessageId::BadScale;
    const auto mode = ReadNamed(value, ScaleNames);
    if (mode) options.Scale = *mode;
    return mode.has_value();
  }
  if (option == "--rotate") {
    refusal = MessageId::BadRotate;
    const auto turns = ReadNamed(value, RotateNames);
    if (turns) options.QuarterTurns = *turns;
    return turns.has_value();
  }
  if (option == "--dither") {
    refusal = MessageId::BadDither;
    const auto method = ReadNamed(value, DitherNames);
    if (method) options.Dither = *method;
    return method.has_value();
  }
  refusal = MessageId::BadBackground;
  const auto colour = ReadNamed(value, BackgroundNames);
  if (colour) options.Background = *colour;
  return colour.has_value();
}

bool TakesValue(std::string_view option) {
  for (const std::string_view name :
       {"-o", "--size", "--scale", "--rotate", "--threshold", "--dither", "--background"}) {
    if (option == name) return true;
  }
  return false;
}

// Sets a switch; false when there is no such option.
bool SetSwitch(PrepareArguments& result, std::string_view option) {
  PrepareOptions& options = result.Options;
  if (option == "--flip-x") {
    options.FlipX = true;
  } else if (option == "--flip-y") {
    options.FlipY = true;
  } else if (option == "--invert") {
    options.Invert = true;
  } else if (option == "--help" || option == "-h") {
    result.Action = PrepareAction::Help;
  } else if (option == "--version") {
    result.Action = PrepareAction::Version;
  } else {
    return false;
  }
  return true;
}

PrepareArguments Refuse(const MessageTexts& texts, MessageId id, std::string_view argument) {
  PrepareArguments refused;
  refused.Refusal = FormatMessage(texts, id, {argument});
  return refused;
}

}  // namespace

PrepareArguments ReadPrepareArguments(std::span<const std::string> arguments, const MessageTexts& texts) {
  PrepareArguments result;
  bool pictureNamed = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      if (pictureNamed) return Refuse(texts, MessageId::TwoPictures, argument);
      result.Input = argument;
      pictureNamed = true;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--size=128x64" as well as "--size 128x64".
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string_view option = std::string_view(argument).substr(0, equals);
    if (TakesValue(option)) {
      std::string_view value;
      if (equals != std::string::npos) {
        value = std::string_view(argument).substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return Refuse(texts, MessageId::MissingValue, option);
      }
      MessageId refusal = MessageId::MissingValue;
      if (!SetValued(result, option, value, refusal)) {
        return Refuse(texts, refusal, refusal == MessageId::MissingValue ? option : value);
      }
    } else if (equals != std::string::npos || !SetSwitch(result, option)) {
      return Refuse(texts, MessageId::UnknownOption, argument);
    }
    if (result.Action == PrepareAction::Help || result.Action == PrepareAction::Version) return result;
  }
  if (!pictureNamed) return Refuse(texts, MessageId::NoPicture, "");
  result.Action = PrepareAction::Prepare;
  return result;
}
