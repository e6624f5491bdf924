// The animation tables' sizes on the benchmark's icon animations, beside
// their raw frames and beside a plain XOR delta with skip and literal runs;
// fails when a ratio passes its budget. With a folder, also writes there
// the tables and a raw 48 x 48 frame as C headers for the Uno benchmark
// (bench/animation.sh); with --show, prints the frames as text.
//
//   animation_bench [--show] [FOLDER]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "icon_animations.h"

namespace {

constexpr double RawBudget = 0.24, PlainBudget = 0.73;

// The plain delta: each frame XORed with the one before (the first with a
// dark frame), as runs up to 128 bytes long: one byte to skip unchanged
// bytes, or one byte and the changed bytes. An unchanged byte between two
// changed ones goes in the literal run, which costs less than a skip. The
// end of a frame is known from its size; durations and the header are not
// counted.
std::size_t PlainDeltaBytes(const IconAnimation& animation) {
  std::size_t total = 0;
  std::vector<std::uint8_t> shown(animation.Frames.front().Pages.size(), 0);
  for (const AnimationFrame& frame : animation.Frames) {
    std::vector<std::uint8_t> change(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) change[i] = frame.Pages[i] ^ shown[i];
    shown = frame.Pages;
    std::size_t i = 0;
    while (true) {
      std::size_t zeros = 0;
      while (i + zeros < change.size() && change[i + zeros] == 0) ++zeros;
      if (i + zeros == change.size()) break;
      total += (zeros + 127) / 128;
      i += zeros;
      std::size_t literal = 0;
      while (i + literal < change.size() &&
             (change[i + literal] != 0 ||
              (i + literal + 1 < change.size() && change[i + literal + 1] != 0 && literal > 0))) {
        ++literal;
      }
      total += literal + (literal + 127) / 128;
      i += literal;
    }
  }
  return total;
}

std::size_t RawBytes(const IconAnimation& animation) {
  return animation.Frames.size() * animation.Frames.front().Pages.size();
}

std::vector<std::uint8_t> Table(const IconAnimation& animation) {
  return EncodeAnimation(std::size_t(animation.Width), std::size_t(animation.Height), animation.Frames);
}

void Show(const IconAnimation& animation) {
  for (std::size_t i = 0; i < animation.Frames.size(); i += 3) {
    std::cout << animation.Name << ", frame " << i << "\n";
    for (int y = 0; y < animation.Height; ++y) {
      for (int x = 0; x < animation.Width; ++x) {
        std::cout << ((animation.Frames[i].Pages[std::size_t(y / 8 * animation.Width + x)] >> (y % 8) & 1) ? '#' : '.');
      }
      std::cout << "\n";
    }
  }
}

void WriteArray(std::ofstream& out, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  out << "static const unsigned char " << name << "[" << bytes.size() << "] PROGMEM = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) out << (i % 24 == 0 ? "\n  " : " ") << int(bytes[i]) << ",";
  out << "\n};\n";
}

// animations.h: anim0 to anim3 (the 48 x 48 set), panel (the inverting
// 128 x 64 panel), raw (the walking figure's first frame as an image).
void WriteHeaders(const std::string& folder) {
  std::ofstream out(folder + "/animations.h");
  const std::vector<IconAnimation> set = IconAnimations(48);
  for (std::size_t i = 0; i < set.size(); ++i) {
    WriteArray(out, "anim" + std::to_string(i), Table(set[i]));
    out << "#define ANIM" << i << "_FRAMES " << set[i].Frames.size() << "\n";
  }
  const IconAnimation panel = InvertingPanel();
  WriteArray(out, "panel", Table(panel));
  out << "#define PANEL_FRAMES " << panel.Frames.size() << "\n";
  // Built byte by byte: GCC 12 warns wrongly (-Wstringop-overread) at an
  // insert of the pages once optimised across files.
  std::vector<std::uint8_t> raw = {48, 0, 48, 0};
  for (const std::uint8_t byte : set[2].Frames.front().Pages) raw.push_back(byte);
  WriteArray(out, "raw", raw);
}

}  // namespace

int main(int argc, char** argv) {
  bool show = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--show") {
      show = true;
    } else {
      folder = argv[i];
    }
  }
  std::size_t raw = 0, plain = 0, ours = 0;
  std::printf("%-16s %7s %7s %12s %7s %10s %10s\n", "animation", "size", "raw", "plain delta", "table", "/ raw",
              "/ plain");
  for (const int size : {32, 48}) {
    for (const IconAnimation& animation : IconAnimations(size)) {
      if (show) Show(animation);
      const std::size_t r = RawBytes(animation), p = PlainDeltaBytes(animation), t = Table(animation).size();
      raw += r;
      plain += p;
      ours += t;
      std::printf("%-16s %7s %7zu %12zu %7zu %10.3f %10.3f\n", animation.Name.c_str(),
                  (std::to_string(size) + "x" + std::to_string(size)).c_str(), r, p, t, double(t) / double(r),
                  double(t) / double(p));
    }
  }
  const double to_raw = double(ours) / double(raw), to_plain = double(ours) / double(plain);
  std::printf("%-16s %7s %7zu %12zu %7zu %10.3f %10.3f\n", "all", "", raw, plain, ours, to_raw, to_plain);
  const IconAnimation panel = InvertingPanel();
  std::printf("%-16s %7s %7zu %12zu %7zu\n", panel.Name.c_str(), "128x64", RawBytes(panel), PlainDeltaBytes(panel),
              Table(panel).size());
  const bool raw_met = to_raw <= RawBudget, plain_met = to_plain <= PlainBudget;
  std::printf("tables / raw frames: %.3f (target at most %.2f: %s)\n", to_raw, RawBudget, raw_met ? "met" : "MISSED");
  std::printf("tables / plain delta: %.3f (target at most %.2f: %s)\n", to_plain, PlainBudget,
              plain_met ? "met" : "MISSED");
  if (!folder.empty()) WriteHeaders(folder);
  return raw_met && plain_met ? 0 : 1;
}
