#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "prepare/animation_encoder.h"
#include "talvorin_draw.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Size {
  int width, height;
};

int Pages(int height) { return (height + 7) / 8; }

// How the frames of a test animation follow each other.
enum class Motion { Random, Sparse, Still };

// Frames of the size whose padding bits below the last row are set too:
// the player must never draw them.
std::vector<AnimationFrame> MakeFrames(Size size, int count, Motion motion, std::mt19937& random) {
  std::vector<AnimationFrame> frames;
  Bytes pages(static_cast<std::size_t>(size.width * Pages(size.height)));
  for (auto& byte : pages) byte = static_cast<unsigned char>(random());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && motion == Motion::Random) {
      for (auto& byte : pages) byte = static_cast<unsigned char>(random());
    } else if (i > 0 && motion == Motion::Sparse) {
      for (int change = 0; change < 3; ++change) {
        pages[random() % pages.size()] ^= static_cast<unsigned char>(1 << (random() % 8));
      }
    }
    frames.push_back({pages, static_cast<unsigned>(20 + 10 * (i % 3))});
  }
  return frames;
}

// The frame as an image of talvorin_draw, its padding bits dark.
Bytes Image(Size size, const AnimationFrame& frame) {
  Bytes image = {static_cast<unsigned char>(size.width), static_cast<unsigned char>(size.width >> 8),
                 static_cast<unsigned char>(size.height), static_cast<unsigned char>(size.height >> 8)};
  image.insert(image.end(), frame.Pages.begin(), frame.Pages.end());
  const int bands = Pages(size.height), padding = bands * 8 - size.height;
  for (int column = 0; column < size.width; ++column) image[4 + (bands - 1) * size.width + column] &= 0xFF >> padding;
  return image;
}

// Plays the animation for two and a half loops and compares every frame
// drawn with the frame drawn whole by talvorin_draw on the same
// background, and the area reported changed with the bytes that changed.
void ExpectPlaysFrameForFrame(Size size, const std::vector<AnimationFrame>& frames, Size panel, int x, int y) {
  const Bytes table = EncodeAnimation(std::size_t(size.width), std::size_t(size.height), frames);
  std::mt19937 random(static_cast<unsigned>(x) * 31u + static_cast<unsigned>(y));
  Bytes actual(static_cast<std::size_t>(panel.width * Pages(panel.height)));
  for (auto& byte : actual) byte = static_cast<unsigned char>(random());
  Bytes expected = actual;
  talvorin_anim player;
  talvorin_anim_start(&player, table.data());
  const std::size_t calls = frames.size() * 5 / 2 + 1;
  for (std::size_t call = 0; call < calls; ++call) {
    const AnimationFrame& frame = frames[call % frames.size()];
    const Bytes before = actual;
    talvorin_draw(expected.data(), unsigned(panel.width), unsigned(panel.height), Image(size, frame).data(), x, y,
                  TALVORIN_COPY);
    const unsigned ms = talvorin_anim_next(&player, actual.data(), unsigned(panel.width), unsigned(panel.height), x, y);
    const std::string where = "frame " + std::to_string(call % frames.size()) + " of call " + std::to_string(call) +
                              " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    ASSERT_EQ(ms, frame.DurationMs) << where;
    ASSERT_EQ(actual, expected) << where;
    // Every byte that changed lies in the reported area, which lies in the
    // frame buffer. After the first frame, of an animation wholly inside
    // the frame buffer, the columns are exactly those from the first to the
    // last changed, and so are the pages when bands and pages line up.
    int first_column = panel.width, last_column = -1, first_page = Pages(panel.height), last_page = -1;
    for (int page = 0; page < Pages(panel.height); ++page) {
      for (int column = 0; column < panel.width; ++column) {
        const std::size_t i = std::size_t(page * panel.width + column);
        if (before[i] == actual[i]) continue;
        first_column = std::min(first_column, column);
        last_column = std::max(last_column, column);
        first_page = std::min(first_page, page);
        last_page = std::max(last_page, page);
      }
    }
    const int reported_columns = int(player.column_count), reported_pages = int(player.page_count);
    if (last_column >= 0) {
      ASSERT_TRUE(reported_columns > 0 && reported_pages > 0) << where << ": a change reported as none";
      ASSERT_LE(int(player.first_column), first_column) << where;
      ASSERT_GE(int(player.first_column) + reported_columns - 1, last_column) << where;
      ASSERT_LE(int(player.first_page), first_page) << where;
      ASSERT_GE(int(player.first_page) + reported_pages - 1, last_page) << where;
    }
    if (reported_columns > 0 && reported_pages > 0) {
      ASSERT_LE(int(player.first_column) + reported_columns, panel.width) << where;
      ASSERT_LE(int(player.first_page) + reported_pages, Pages(panel.height)) << where;
    }
    const bool inside = x >= 0 && y >= 0 && x <= panel.width - size.width && y <= panel.height - size.height;
    if (call > 0 && inside) {
      if (last_column < 0) {
        ASSERT_TRUE(reported_columns == 0 || reported_pages == 0) << where << ": nothing changed";
      } else {
        ASSERT_EQ(int(player.first_column), first_column) << where;
        ASSERT_EQ(reported_columns, last_column - first_column + 1) << where;
        if (y % 8 == 0) {
          ASSERT_EQ(int(player.first_page), first_page) << where;
          ASSERT_EQ(reported_pages, last_page - first_page + 1) << where;
        }
      }
    }
  }
}

// Positions along one axis: on either side of each place where the overlap
// changes, each a few rows apart so that every remainder mod 8 meets an
// edge, and the extremes of int.
std::vector<int> Positions(int size, int panel) {
  std::vector<int> positions = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (const int edge : {-size, 0, panel - size, panel}) {
    for (const int offset : {-9, -3, -1, 0, 1, 5, 8}) positions.push_back(edge + offset);
  }
  return positions;
}

struct Case {
  const char* name;
  Size size;
  int frames;
  Motion motion;
  Size panel;
};

const Case Cases[] = {
    {"one frame", {13, 13}, 1, Motion::Random, {128, 64}},
    {"still frames", {16, 16}, 4, Motion::Still, {128, 64}},
    {"every byte changing", {21, 13}, 5, Motion::Random, {128, 64}},
    {"a few bits changing", {48, 48}, 6, Motion::Sparse, {128, 64}},
    {"one pixel", {1, 1}, 3, Motion::Random, {128, 64}},
    {"on a panel of odd height", {30, 20}, 4, Motion::Sparse, {96, 21}},
};

class AnimationCases : public testing::TestWithParam<Case> {};

TEST_P(AnimationCases, PlaysFrameForFrameAtEveryEdge) {
  const Case& test = GetParam();
  std::mt19937 random(static_cast<unsigned>(test.size.width * 100 + test.frames));
  const std::vector<AnimationFrame> frames = MakeFrames(test.size, test.frames, test.motion, random);
  for (const int y : Positions(test.size.height, test.panel.height)) {
    for (const int x : Positions(test.size.width, test.panel.width)) {
      ExpectPlaysFrameForFrame(test.size, frames, test.panel, x, y);
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Animations, AnimationCases, testing::ValuesIn(Cases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = c == ' ' ? '_' : c;
  return name;
});

// The largest animation, with bands and pages not lined up, on a panel of
// its size.
TEST(Animation, LargestSize) {
  std::mt19937 random(320);
  const Size size{320, 240};
  const std::vector<AnimationFrame> frames = MakeFrames(size, 3, Motion::Random, random);
  for (const int offset : {0, -3, 5}) ExpectPlaysFrameForFrame(size, frames, size, offset, offset);
}

// A long sparse animation: later frames point back at bytes of earlier ones.
TEST(Animation, RepeatedChangesPlayFromEarlierBytes) {
  std::mt19937 random(7);
  const Size size{32, 32};
  std::vector<AnimationFrame> cycle = MakeFrames(size, 6, Motion::Random, random), frames;
  for (int loop = 0; loop < 4; ++loop) frames.insert(frames.end(), cycle.begin(), cycle.end());
  const std::size_t table_size = EncodeAnimation(32, 32, frames).size();
  EXPECT_LT(table_size, 24 * 128 / 2);
  ExpectPlaysFrameForFrame(size, frames, {128, 64}, 3, 5);
}

TEST(Animation, TableOfAnotherVersionDrawsNothing) {
  std::mt19937 random(1);
  Bytes table = EncodeAnimation(8, 8, MakeFrames({8, 8}, 2, Motion::Random, random));
  table[0] = 2;
  Bytes panel(128 * 8, 0x5A);
  talvorin_anim player;
  talvorin_anim_start(&player, table.data());
  EXPECT_EQ(talvorin_anim_next(&player, panel.data(), 128, 64, 0, 0), 0u);
  EXPECT_EQ(panel, Bytes(128 * 8, 0x5A));
  EXPECT_EQ(player.column_count, 0u);
}

}  // namespace
