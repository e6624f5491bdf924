#pragma once
#include <string>
#include <string_view>

// Where the BMP goes when no -o is given: beside the input with the
// extension .bmp, or with "-1bit.bmp" in place of the extension when the
// input is itself a .bmp file, so that it is never written over.
std::string PreparedFileName(std::string_view input);

// Whether the name ends in the extension of a picture format other than
// BMP, such as out.png: the command writes BMP only, and a BMP under such a
// name would mislead whatever opens it.
bool NamesOtherPictureFormat(std::string_view name);

// What the output's name asks for, by its extension in any letter case: a
// C header (.h), an XBM file (.xbm), or else a BMP.
enum class OutputKind { Bmp, Header, Xbm };
OutputKind OutputKindOf(std::string_view name);
