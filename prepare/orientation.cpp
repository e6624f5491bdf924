#include "prepare/orientation.h"

int NormalTurns(int quarterTurns) { return (quarterTurns % 4 + 4) % 4; }

PictureSize TurnedSize(PictureSize size, int quarterTurns) {
  return NormalTurns(quarterTurns) % 2 == 0 ? size : PictureSize{size.Height, size.Width};
}

PixelRect SourceRect(const PixelRect& turned, PictureSize source, const PrepareOptions& options) {
  const PictureSize turnedSize = TurnedSize(source, options.QuarterTurns);
  PixelRect flipped = turned;
  if (options.FlipX) flipped.X = turnedSize.Width - turned.X - turned.Width;
  if (options.FlipY) flipped.Y = turnedSize.Height - turned.Y - turned.Height;
  const auto& [x, y, width, height] = flipped;
  switch (NormalTurns(options.QuarterTurns)) {
    case 1:
      return {y, source.Height - x - width, height, width};
    case 2:
      return {source.Width - x - width, source.Height - y - height, width, height};
    case 3:
      return {source.Width - y - height, x, height, width};
    default:
      return flipped;
  }
}

PrepareOptions SeenFromStored(const PrepareOptions& options, int fileOrientation) {
  // Each orientation as clockwise quarter turns, then a left-right flip.
  struct Turn {
    int Turns;
    bool Flip;
  };
  constexpr Turn FileTurns[9] = {{0, false}, {0, false}, {0, true}, {2, false}, {2, true},
                                 {1, true},  {1, false}, {3, true}, {3, false}};
  const Turn file = fileOrientation >= 1 && fileOrientation <= 8 ? FileTurns[fileOrientation] : Turn{};
  // A top-bottom flip is a half turn and a left-right flip.
  const int turns = options.QuarterTurns + (options.FlipY ? 2 : 0);
  const bool flip = options.FlipX != options.FlipY;
  // A turn after a flip is the flip after the opposite turn.
  PrepareOptions stored = options;
  stored.QuarterTurns = NormalTurns((file.Flip ? -turns : turns) + file.Turns);
  stored.FlipX = flip != file.Flip;
  stored.FlipY = false;
  return stored;
}

GreyPlane Oriented(const GreyPlane& plane, const PrepareOptions& options) {
  const int turns = NormalTurns(options.QuarterTurns);
  const PictureSize size = TurnedSize({plane.Width, plane.Height}, turns);
  GreyPlane result{size.Width, size.Height, std::vector<std::uint8_t>(plane.Levels.size())};
  for (std::size_t y = 0; y < plane.Height; ++y) {
    for (std::size_t x = 0; x < plane.Width; ++x) {
      std::size_t turnedX = x, turnedY = y;
      if (turns == 1) turnedX = plane.Height - 1 - y, turnedY = x;
      if (turns == 2) turnedX = plane.Width - 1 - x, turnedY = plane.Height - 1 - y;
      if (turns == 3) turnedX = y, turnedY = plane.Width - 1 - x;
      if (options.FlipX) turnedX = size.Width - 1 - turnedX;
      if (options.FlipY) turnedY = size.Height - 1 - turnedY;
      result.Levels[turnedY * size.Width + turnedX] = plane.Levels[y * plane.Width + x];
    }
  }
  return result;
}
