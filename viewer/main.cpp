// talvorin-view: shows what a file converted by talvorin holds, or what
// talvorin would make of a BMP, before the bytes go into a firmware image.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "viewer/bmp_image.h"
#include "viewer/byte_values.h"
#include "viewer/c_source.h"
#include "viewer/file_kind.h"
#include "viewer/files.h"
#include "viewer/font_header.h"
#include "viewer/layout.h"
#include "viewer/mono_image.h"
#include "viewer/render.h"
#include "viewer/terminal.h"
#include "viewer/view_arguments.h"
#include "viewer/view_error.h"

namespace {

constexpr int OutputFailed = 1;
constexpr int BadInput = 2;

int Fail(const std::string& message, int status) {
  std::cerr << "talvorin-view: " << message << '\n';
  return status;
}

// Messages about the file as a whole name it first.
template <typename Read>
auto Named(const std::string& name, Read read) {
  try {
    return read();
  } catch (const ViewError& error) {
    throw ViewError(name + ": " + error.what());
  }
}

MonoImage ReadImage(const ViewOptions& options, std::size_t gridWidth) {
  const std::string& name = options.InputFile;
  const std::string bytes = ReadWholeFile(name);
  if (IsFontHeader(bytes)) {
    const FontTable font = Named(name, [&] { return ReadFontTable(bytes); });
    return options.Text ? FontTextImage(font, *options.Text) : FontGridImage(font, gridWidth);
  }
  if (options.Text) throw ViewError("--text is for a font header made by talvorin-font, which " + name + " is not");
  const FileContent content = ContentOf(bytes);
  switch (content.Kind) {
    case FileKind::Other:
      throw ViewError(name + ": " + content.Found);
    case FileKind::Bmp:
      if (options.Width) throw ViewError("--width is for a file of values without the MMP header, not a BMP");
      return Named(name, [&] { return ImageFromBmp(bytes, options.Reverse); });
    case FileKind::Text:
      break;
  }
  if (options.Reverse) throw ViewError("--reverse is for a BMP: the bits of " + name + " are set already");
  const std::vector<std::uint8_t> values =
      ReadByteValues(ValuesPieces(name, bytes, {options.IncludeFolders, NameExists, ReadWholeFile}));
  return Named(name, [&] { return ImageFromValues(values, options.Width); });
}

// A font's grid of glyphs is laid out for this width in pixels when written
// as a PBM.
constexpr std::size_t PbmGridWidth = 256;

std::string TerminalPicture(const ViewOptions& options) {
  const std::size_t columns = OutputColumns();
  // A font's grid fills the terminal's width in half blocks, inside the frame.
  const MonoImage image = ReadImage(options, columns > 2 ? columns - 2 : 1);
  return TerminalText(image, FitLayout(image.Width, columns, ConsoleWantsUtf8(), options.FullSize), columns);
}

}  // namespace

int main(int argc, char** argv) {
  ViewOptions options;
  try {
    options = ReadViewArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const ViewError& error) {
    std::cerr << "talvorin-view: " << error.what() << "\n" << ViewUsage;
    return BadInput;
  }
  try {
    if (options.Help) {
      WriteStandardOutput(ViewUsage);
    } else if (options.PbmFile) {
      WriteWholeFile(*options.PbmFile, PbmBytes(ReadImage(options, PbmGridWidth)));
    } else {
      WriteStandardOutput(TerminalPicture(options));
    }
    return 0;
  } catch (const ViewError& error) {
    return Fail(error.what(), BadInput);
  } catch (const OutputError& error) {
    return Fail(error.what(), OutputFailed);
  } catch (const std::bad_alloc&) {
    return Fail(options.InputFile + ": too large to show", BadInput);
  }
}
