// talvorin-view: shows what a file converted by talvorin holds, or what
// talvorin would make of a BMP, before the bytes go into a firmware image.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "command_options/option_messages.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/process_texts.h"
#include "viewer/animation_header.h"
#include "viewer/apng.h"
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
    throw ViewError(PlaceOf(name), error);
  }
}

std::vector<std::uint8_t> ValuesOf(const ViewOptions& options, const std::string& bytes) {
  return ReadByteValues(ValuesPieces(options.InputFile, bytes, {options.IncludeFolders, NameExists, ReadWholeFile}));
}

MonoImage ReadImage(const ViewOptions& options, const std::string& bytes, std::size_t gridWidth) {
  const std::string& name = options.InputFile;
  if (options.ApngFile || options.Loops) throw ViewError(ViewMessageId::AnimationOnly, {name});
  if (IsFontHeader(bytes)) {
    const FontTable font = Named(name, [&] { return ReadFontTable(bytes); });
    return options.Text ? FontTextImage(font, *options.Text) : FontGridImage(font, gridWidth);
  }
  if (options.Text) throw ViewError(ViewMessageId::TextNotForFile, {name});
  const FileContent content = ContentOf(bytes);
  switch (content.Kind) {
    case FileKind::Other:
      throw ViewError(PlaceOf(name), ViewError({*content.Found}));
    case FileKind::Bmp:
      if (options.Width) throw ViewError(ViewMessageId::WidthNotForBmp);
      return Named(name, [&] { return ImageFromBmp(bytes, options.Reverse); });
    case FileKind::Text:
      break;
  }
  if (options.Reverse) throw ViewError(ViewMessageId::ReverseNotForValues, {name});
  const std::vector<std::uint8_t> values = ValuesOf(options, bytes);
  return Named(name, [&] { return ImageFromValues(values, options.Width); });
}

// A font's grid of glyphs is laid out for this width in pixels when written
// as a PBM.
constexpr std::size_t PbmGridWidth = 256;

std::string TerminalPicture(const ViewOptions& options, const std::string& bytes) {
  const std::size_t columns = OutputColumns();
  // A font's grid fills the terminal's width in half blocks, inside the frame.
  const MonoImage image = ReadImage(options, bytes, columns > 2 ? columns - 2 : 1);
  return TerminalText(image, FitLayout(image.Width, columns, OutputShowsUnicode(), options.FullSize), columns);
}

AnimationTable ReadAnimation(const ViewOptions& options, const std::string& bytes) {
  if (options.PbmFile || options.Width || options.Reverse || options.Text) {
    throw ViewError(ViewMessageId::AnimationOptions);
  }
  return Named(options.InputFile, [&] { return CheckedAnimationTable(ValuesOf(options, bytes)); });
}

// In a terminal each frame is drawn over the one before and shown for its
// duration, the animation as many times as --loops says; elsewhere each
// frame once, one after another, with no waiting.
void PlayInTerminal(const ViewOptions& options, const MessageTexts& texts, const AnimationTable& table) {
  const std::size_t columns = OutputColumns();
  const PictureLayout layout = FitLayout(table.Width, columns, OutputShowsUnicode(), options.FullSize);
  const bool redraws = OutputRedraws();
  const std::size_t count = redraws ? table.Frames * options.Loops.value_or(1) : table.Frames;
  std::size_t shown = 0, linesBefore = 0;
  PlayAnimation(table, count, [&](const PlayedFrame& frame) {
    const std::string number = std::to_string(shown++ % table.Frames + 1);
    const std::string text =
        ViewMessage(texts, {ViewMessageId::AnimationFrame,
                            {number, std::to_string(table.Frames), std::to_string(frame.DurationMs)}}) +
        "\n" + TerminalText(frame.Image, layout, columns);
    // Back to the start of the frame before, to draw over it.
    WritePicture(linesBefore != 0 ? "\x1B[" + std::to_string(linesBefore) + "F" + text : text);
    if (!redraws) return;
    linesBefore = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (shown < count) std::this_thread::sleep_for(std::chrono::milliseconds(frame.DurationMs));
  });
}

void Show(const ViewOptions& options, const MessageTexts& texts) {
  const std::string bytes = ReadWholeFile(options.InputFile);
  if (IsAnimationHeader(bytes)) {
    const AnimationTable table = ReadAnimation(options, bytes);
    if (options.ApngFile) {
      WriteOutputOf(options.InputFile, *options.ApngFile, ApngBytes(table));
    } else {
      PlayInTerminal(options, texts, table);
    }
  } else if (options.PbmFile) {
    WriteOutputOf(options.InputFile, *options.PbmFile, PbmBytes(ReadImage(options, bytes, PbmGridWidth)));
  } else {
    WritePicture(TerminalPicture(options, bytes));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A full disk, a file-size limit or a closed pipe comes back as a failed write.
  StartConsole();
  const MessageTexts texts = ProcessMessageTexts();
  const ViewOptions options = ReadViewArguments(ProgramArguments(argc, argv), texts);
  if (!options.Refusal.empty()) {
    std::cerr << "talvorin-view: " << options.Refusal << "\n" << TryHelpText(texts, "talvorin-view") << "\n";
    return BadInput;
  }
  try {
    if (options.Help) {
      WriteStandardOutput(ViewUsage(texts));
    } else if (options.Version) {
      WriteStandardOutput(ViewMessage(texts, {ViewMessageId::Version, {TALVORIN_VERSION}}) + "\n");
    } else {
      Show(options, texts);
    }
    return 0;
  } catch (const ViewError& error) {
    return Fail(ViewErrorMessage(texts, error), BadInput);
  } catch (const OutputError& error) {
    return Fail(OutputErrorMessage(texts, error), OutputFailed);
  } catch (const std::bad_alloc&) {
    return Fail(
        ViewErrorMessage(texts, ViewError(PlaceOf(options.InputFile), ViewError(ViewMessageId::TooLargeToShow))),
        BadInput);
  }
}
