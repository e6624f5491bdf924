#pragma once
#include <optional>
#include <string_view>

#include "viewer/view_messages.h"

// What a file holds, judged by its bytes: text for the values reader, a
// BMP, or something the viewer cannot show.
enum class FileKind { Text, Bmp, Other };

struct FileContent {
  FileKind Kind;
  // For Other: what it is and what to do, for a message ("a PNG picture:
  // make a one-bit BMP of it with talvorin-prepare first").
  std::optional<ViewText> Found;
};

FileContent ContentOf(std::string_view bytes);
