#include "platform/console_texts.h"

#include "platform/string_routines.h"

namespace {
bool Utf8Wanted = false;
}

void UseUtf8Texts(bool utf8) { Utf8Wanted = utf8; }

std::string_view Text(TextId id) {
  const auto index = static_cast<std::size_t>(id);
  return Utf8Wanted ? Utf8Texts[index] : Cp932Texts[index];
}

std::string FormatText(TextId id, std::initializer_list<std::string_view> args) { return FillPattern(Text(id), args); }
