#pragma once
#include <map>
#include <span>
#include <string_view>

enum class JisCharset { None, X0208, X0201 };

// The JIS set a BDF charset registry names ("JISX0208.1983",
// "JISX0201.1976", ...), or None.
JisCharset JisCharsetOf(std::string_view registry);

// The Unicode characters of a JIS font's raw codes, as glibc's EUC-JP
// converter maps them, with the CP932 form beside where CP932 maps a code
// to another character (U+FF5E beside U+301C): each character to its code.
// Codes that map to nothing are left out.
std::map<char32_t, unsigned> JisCodesByCharacter(JisCharset charset, std::span<const unsigned> codes);
