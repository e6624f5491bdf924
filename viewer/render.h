#pragma once
#include <cstddef>
#include <string>

#include "viewer/layout.h"
#include "viewer/mono_image.h"

// The image for a terminal: a line with its width and height (and the
// scale, when shrunk to fit that many columns), then the picture drawn as
// the layout says, set pixels as ink, inside a frame that marks its edges.
// UTF-8 with box-drawing lines, or plain ASCII for the ASCII layout. Every
// line ends with a line feed.
std::string TerminalText(const MonoImage& image, const PictureLayout& layout, std::size_t columns);

// The image as a binary PBM (P4); set pixels are black.
std::string PbmBytes(const MonoImage& image);
