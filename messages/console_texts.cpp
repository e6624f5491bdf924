/*
 * Keeps one process-wide text form and line end, and picks each text by its id from the UTF-8 or
 * the CP932 table. UseConsoleForm changes both for every later call.
 */
#include "messages/console_texts.h"

#include "messages/fill_pattern.h"

namespace {
bool Utf8Wanted = false;
std::string_view LineEndWanted = "\r\n";
}  // namespace

void UseConsoleForm(bool utf8, std::string_view lineEnd) {
  Utf8Wanted = utf8;
  LineEndWanted = lineEnd;
}

std::string_view LineEnd() { return LineEndWanted; }

std::string_view Text(TextId id) {
  const auto index = static_cast<std::size_t>(id);
  return Utf8Wanted ? Utf8Texts[index] : Cp932Texts[index];
}

std::string FormatText(TextId id, std::initializer_list<std::string_view> args) { return FillPattern(Text(id), args); }
