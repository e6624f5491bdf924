#include "viewer/c_source.h"

#include "viewer/view_error.h"

namespace {

// Blanks a byte but keeps line ends, so that line numbers stay right.
char Blank(char c) { return c == '\n' ? '\n' : ' '; }

// The source with its comments, preprocessor lines and literals blanked.
std::string CodeOnly(std::string_view source) {
  std::string code(source);
  bool lineStart = true;  // only blanks so far on this line
  bool directive = false;
  for (std::size_t at = 0; at < code.size();) {
    const char c = code[at];
    const char next = at + 1 < code.size() ? code[at + 1] : '\0';
    if (c == '/' && next == '*') {
      const std::size_t end = code.find("*/", at + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      for (; at < stop; ++at) code[at] = Blank(code[at]);
    } else if (c == '/' && next == '/') {
      for (; at < code.size() && code[at] != '\n'; ++at) code[at] = ' ';
    } else if (c == '"' || c == '\'') {
      code[at++] = ' ';
      for (; at < code.size() && code[at] != c && code[at] != '\n'; ++at) {
        if (code[at] == '\\' && at + 1 < code.size()) code[at++] = ' ';
        code[at] = Blank(code[at]);
      }
      if (at < code.size() && code[at] == c) code[at++] = ' ';
    } else if (c == '\n') {
      // A directive goes on past a line that ends in a backslash.
      const std::size_t end = at > 0 && source[at - 1] == '\r' ? at - 1 : at;
      directive = directive && end > 0 && source[end - 1] == '\\';
      lineStart = true;
      ++at;
    } else {
      if (c == '#' && lineStart) directive = true;
      if (c != ' ' && c != '\t' && c != '\r') lineStart = false;
      if (directive) code[at] = ' ';
      ++at;
    }
  }
  return code;
}

int LineOf(std::string_view text, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

}  // namespace

std::string ValuesText(std::string_view source) {
  std::string code = CodeOnly(source);
  const std::size_t open = code.find('{');
  if (open == std::string::npos) {
    // Code without an initializer, such as a header's extern declaration.
    if (code.find_first_of(";=") != std::string::npos) throw ViewError("there is no '{ ... }' initializer in it");
    return code;
  }
  const std::size_t close = code.find('}', open);
  if (close == std::string::npos) {
    throw ViewError("line " + std::to_string(LineOf(code, open)) + ": the '{' is never closed");
  }
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (at <= open || at >= close) code[at] = Blank(code[at]);
  }
  return code;
}
