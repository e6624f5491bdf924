#pragma once
#include <string>
#include <string_view>

// The header's name without -o: the font's file name, without its folder,
// a .gz and its extension, then _PX.h; in the current folder.
std::string DefaultHeaderName(std::string_view font, int size);

// The array's name from the header's file name: its name without folder
// and extension, each character other than a letter, a digit or _ made _,
// with font_ in front when it would start with a digit.
std::string ArrayNameFor(std::string_view header);
