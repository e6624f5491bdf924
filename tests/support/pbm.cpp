#include "tests/support/pbm.h"

#include <iterator>
#include <sstream>

namespace {

int RowBytes(int width) { return (width + 7) / 8; }

}  // namespace

bool Pbm::Black(int x, int y) const {
  return (Rows[static_cast<std::size_t>(y * RowBytes(Width) + x / 8)] >> (7 - x % 8) & 1) != 0;
}

Pbm ParsePbm(const std::string& bytes) {
  Pbm pbm;
  std::istringstream in(bytes);
  std::string magic;
  in >> magic >> pbm.Width >> pbm.Height;
  in.get();
  pbm.Rows.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || magic != "P4" || pbm.Width < 0 || pbm.Height < 0 ||
      pbm.Rows.size() != static_cast<std::size_t>(RowBytes(pbm.Width)) * static_cast<std::size_t>(pbm.Height)) {
    pbm.Width = -1;
  }
  return pbm;
}
