#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/byte_values.h"

// Where the files that #include lines name are looked for, and how they
// are read.
struct IncludeFiles {
  // The -I folders, in the order given.
  std::vector<std::string> Folders;
  // Whether anything of that name exists; the search goes on past a name
  // that does not.
  std::function<bool(const std::string& name)> Exists;
  // The content of a file; raises ViewError when it cannot be read.
  std::function<std::string(const std::string& name)> Read;
};

// The pieces of a C source text that hold the byte values, each with the
// lines of its file and everything but the values blanked out, so that
// messages about the values name the right file and line. Comments,
// preprocessor lines and string and character literals never count. When
// the rest holds a brace, the values are those of the first brace-enclosed
// initializer (`static const unsigned char logo[] PROGMEM = { ... };`),
// after the last '{' before its '}' when #if branches declare the array
// once for each compiler;
// otherwise the text is a bare list of values, as talvorin writes it.
//
// An #include line among the values brings in the values of that file, as
// a compiler would: "name" is looked for in the including file's folder,
// then in the -I folders, <name> in the -I folders only. A file that cannot
// be read, an include that comes round to a file already being read, and
// too many includes are refused.
//
// Raises ViewError, naming the file, for a brace that is never closed,
// for code without an initializer and for an include that fails.
std::vector<ValuesPiece> ValuesPieces(const std::string& file, std::string_view source, const IncludeFiles& includes);
