#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts_table.h"

// Texts come in CP932 and lines end in CR LF until standard output asks
// for UTF-8 or another line end.
void UseConsoleForm(bool utf8, std::string_view lineEnd);
std::string_view Text(TextId id);
std::string_view LineEnd();

// The text with each %s, %d or %p replaced, in order, by the next argument.
std::string FormatText(TextId id, std::initializer_list<std::string_view> args);
