#pragma once
#include <string>

// A binary PBM (P4) image, as another tool or talvorin-view wrote it.
struct Pbm {
  // -1 when the bytes are not one whole binary PBM.
  int Width = -1;
  int Height = -1;
  // Each row padded to whole bytes, the leftmost pixel in the top bit.
  std::string Rows;
  bool Black(int x, int y) const;
};

Pbm ParsePbm(const std::string& bytes);
