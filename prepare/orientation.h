#pragma once
#include "prepare/grey_plane.h"
#include "prepare/options.h"

// Clockwise quarter turns, 0 to 3, of any count.
int NormalTurns(int quarterTurns);

// The size of a picture once turned.
PictureSize TurnedSize(PictureSize size, int quarterTurns);

// The rectangle of the source picture that becomes the given rectangle of
// the turned and flipped picture.
PixelRect SourceRect(const PixelRect& turned, PictureSize source, const PrepareOptions& options);

// The options as they act on the stored picture of a file whose EXIF
// orientation (1 to 8) says how it is meant to be seen: the file's own
// turn and mirror first, then the options'. Flips come out as a turn and a
// left-right flip only.
PrepareOptions SeenFromStored(const PrepareOptions& options, int fileOrientation);

// The plane turned clockwise, then flipped.
GreyPlane Oriented(const GreyPlane& plane, const PrepareOptions& options);
