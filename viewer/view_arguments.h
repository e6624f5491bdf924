#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
  // Half blocks at full size, whatever the terminal's width.
  bool FullSize = false;
  bool Help = false;
};

// The options of a command line, its program name left out. Raises
// ViewError for one it does not accept.
ViewOptions ReadViewArguments(const std::vector<std::string>& arguments);
