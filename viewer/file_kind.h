#pragma once
#include <string>
#include <string_view>

// What a file holds, judged by its bytes: text for the values reader, a
// BMP, or something the viewer cannot show.
enum class FileKind { Text, Bmp, Other };

struct FileContent {
  FileKind Kind;
  // For Other: what it is and what to do, for a message ("a PNG picture:
  // prepare it as a one-bit BMP first").
  std::string Found;
};

FileContent ContentOf(std::string_view bytes);
