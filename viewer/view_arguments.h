#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "messages/message_language.h"

struct ViewOptions {
  std::string InputFile;
  // Write this PBM file instead of showing the image.
  std::optional<std::string> PbmFile;
  // Columns of a file without the MMP header.
  std::optional<std::size_t> Width;
  // Folders to look for included files in, in order (-I).
  std::vector<std::string> IncludeFolders;
  // For a BMP: the pixels /REV sets.
  bool Reverse = false;
  // For a font header: this text drawn with it, instead of every glyph.
  std::optional<std::string> Text;
  // For an animation header: write this animated PNG instead of playing it.
  std::optional<std::string> ApngFile;
  // For an animation header: how many times it plays in a terminal.
  std::optional<unsigned> Loops;
  // Half blocks at full size, whatever the terminal's width.
  bool FullSize = false;
  bool Help = false;
  bool Version = false;
  // Why the command line was refused, one line in the texts' language;
  // empty when it was not.
  std::string Refusal;
};

// The options of a command line, its program name left out, read by the
// rules of ReadCommandLine.
ViewOptions ReadViewArguments(const std::vector<std::string>& arguments, const MessageTexts& texts);

// The usage, each line with its line feed.
std::string ViewUsage(const MessageTexts& texts);
