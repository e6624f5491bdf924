#include "viewer/view_arguments.h"

#include <optional>

#include "viewer/view_error.h"

namespace {

// The widest image an MMP header can describe.
constexpr std::size_t MaxWidth = 65535;

std::size_t WidthValue(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || width > MaxWidth) {
      width = 0;
      break;
    }
    width = width * 10 + static_cast<std::size_t>(c - '0');
  }
  if (width < 1 || width > MaxWidth) throw ViewError(ViewMessageId::BadWidth);
  return width;
}

}  // namespace

ViewOptions ReadViewArguments(const std::vector<std::string>& arguments) {
  ViewOptions options;
  bool haveInput = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
      return options;
    }
    // "--pbm=FILE" is "--pbm FILE", and "-IDIR" is "-I DIR", as compilers take it.
    std::optional<std::string> attached;
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      attached = argument.substr(equals + 1);
      argument.resize(equals);
    } else if (argument.starts_with("-I") && argument.size() > 2) {
      attached = argument.substr(2);
      argument.resize(2);
    }
    if (argument == "--pbm" || argument == "--width" || argument == "-I" || argument == "--text") {
      if (attached ? attached->empty() : i + 1 == arguments.size())
        throw ViewError(ViewMessageId::NeedsValue, {argument});
      const std::string value = attached ? *attached : arguments[++i];
      if (argument == "--pbm") {
        options.PbmFile = value;
      } else if (argument == "--width") {
        options.Width = WidthValue(value);
      } else if (argument == "--text") {
        options.Text = value;
      } else {
        options.IncludeFolders.push_back(value);
      }
    } else if (!attached && argument == "--reverse") {
      options.Reverse = true;
    } else if (!attached && argument == "--full-size") {
      options.FullSize = true;
    } else if (attached || (argument.size() > 1 && argument[0] == '-')) {
      throw ViewError(ViewMessageId::UnknownOption, {arguments[i]});
    } else if (haveInput) {
      throw ViewError(ViewMessageId::OneFile, {options.InputFile, argument});
    } else {
      options.InputFile = argument;
      haveInput = true;
    }
  }
  if (!haveInput) throw ViewError(ViewMessageId::NoFile);
  return options;
}
