#pragma once
#include <cstddef>
#include <string>

// Standard output as the picture meets it; the one place the viewer asks
// the OS about it. POSIX and Windows each implement this in their folder.

// The columns a picture on standard output is fitted to (see ColumnsToFit).
std::size_t OutputColumns();

// True when the picture may use characters beyond ASCII: a Windows console
// (written in UTF-16 whatever its code page), or output whose reader wants
// UTF-8.
bool OutputShowsUnicode();

// True when standard output is a terminal that takes the escape sequence
// moving the cursor up, so that a frame can be drawn over the one before.
bool OutputRedraws();

// Writes the picture, UTF-8 text with line feeds, to standard output;
// OutputError when it cannot all be written.
void WritePicture(const std::string& text);
