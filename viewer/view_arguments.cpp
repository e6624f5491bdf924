#include "viewer/view_arguments.h"

#include <optional>

#include "viewer/view_error.h"

const char* const ViewUsage =
    "usage: talvorin-view FILE [--full-size] [--pbm OUT.pbm] [--reverse]\n"
    "                          [--width N] [-I DIR]... [--text STRING]\n"
    "Shows a file converted by talvorin, or a one-bit BMP as talvorin would\n"
    "convert it, in the terminal: the pixels a display lights as ink, fitted\n"
    "to the terminal's width, inside a frame. In a C file that declares the\n"
    "array, the values are those of its first { ... } initializer, and the\n"
    "#include lines in it are followed. A font header made by talvorin-font\n"
    "shows every glyph over its code point, or the text of --text.\n"
    "  --full-size    half blocks at full size, however wide the terminal\n"
    "  --pbm OUT.pbm  write a PBM file, lit pixels black, instead of showing it\n"
    "  --reverse      for a BMP: the pixels that talvorin /REV lights\n"
    "  --width N      the file has no MMP header: N columns, 8 rows per band\n"
    "  -I DIR         look for included files in DIR too, after the file's folder\n"
    "  --text STRING  for a font header: the string drawn with it (\\n: a new line)\n"
    "--pbm, --width and --text also take their value after '=' (--pbm=OUT.pbm).\n";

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
  if (width < 1 || width > MaxWidth) throw ViewError("--width takes a number of columns from 1 to 65535");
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
      if (attached ? attached->empty() : i + 1 == arguments.size()) throw ViewError(argument + " needs a value");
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
      throw ViewError("unknown option " + arguments[i]);
    } else if (haveInput) {
      throw ViewError("one file at a time: " + options.InputFile + " and " + argument);
    } else {
      options.InputFile = argument;
      haveInput = true;
    }
  }
  if (!haveInput) throw ViewError("no file given");
  return options;
}
