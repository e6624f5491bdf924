#pragma once
#include <string>
#include <string_view>

// The part of a C source text that holds the byte values, as a text of the
// same length and lines with everything else blanked out, so that messages
// about the values still name the file's own lines. Comments, preprocessor
// lines and string and character literals never count. When the rest holds
// a brace, the values are those of the first brace-enclosed initializer
// (`static const unsigned char logo[] PROGMEM = { ... };`); otherwise the
// text is a bare list of values, as talvorin writes it. Raises ViewError
// for a brace that is never closed, and for code without an initializer.
std::string ValuesText(std::string_view source);
