#include "viewer/animation_header.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/viewer/animation_fixture.h"
#include "viewer/view_error.h"

namespace {

struct Size {
  std::size_t Width, Height, Frames;
};

std::vector<std::uint8_t> TableOf(Size size) {
  return EncodeAnimation(size.Width, size.Height, FixtureFrames(size.Width, size.Height, size.Frames));
}

// Twice through: each frame drawn equals the frame encoded, with its
// duration, and the bytes outside the reported area are those of the frame
// before.
TEST(AnimationHeaderTest, PlayedFramesAreTheEncodedFramesAndChangesLieInTheArea) {
  for (const Size size : {Size{30, 21, 9}, Size{48, 48, 12}, Size{8, 8, 1}, Size{320, 240, 3}}) {
    SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
    const std::vector<AnimationFrame> frames = FixtureFrames(size.Width, size.Height, size.Frames);
    const AnimationTable table = CheckedAnimationTable(EncodeAnimation(size.Width, size.Height, frames));
    ASSERT_EQ(table.Frames, size.Frames);
    std::size_t played = 0;
    std::vector<std::uint8_t> before(frames[0].Pages.size());
    PlayAnimation(table, 2 * size.Frames, [&](const PlayedFrame& frame) {
      const AnimationFrame& expected = frames[played++ % size.Frames];
      ASSERT_EQ(frame.Image.Bands, expected.Pages) << "frame " << played;
      EXPECT_EQ(frame.DurationMs, expected.DurationMs);
      for (std::size_t i = 0; i < before.size(); ++i) {
        const std::size_t x = i % size.Width, y = i / size.Width * 8;
        const bool inArea =
            x >= frame.Left && x < frame.Left + frame.Columns && y + 8 > frame.Top && y < frame.Top + frame.Rows;
        if (!inArea) {
          ASSERT_EQ(frame.Image.Bands[i], before[i]) << "frame " << played << ", byte " << i;
        }
      }
      before = frame.Image.Bands;
    });
    EXPECT_EQ(played, 2 * size.Frames);
  }
}

ViewMessageId RefusalOf(std::vector<std::uint8_t> bytes) {
  try {
    CheckedAnimationTable(std::move(bytes));
  } catch (const ViewError& error) {
    return error.Texts().front().Id;
  }
  ADD_FAILURE() << "accepted";
  return ViewMessageId::Version;
}

TEST(AnimationHeaderTest, EveryCutTableIsRefused) {
  const std::vector<std::uint8_t> table = TableOf({30, 21, 9});
  for (std::size_t size = 0; size < table.size(); ++size) {
    const ViewMessageId id = RefusalOf({table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size)});
    EXPECT_TRUE(id == ViewMessageId::AnimationCutShort || id == ViewMessageId::AnimationOutside) << size;
  }
}

TEST(AnimationHeaderTest, TablesThePlayerCannotTrustAreRefused) {
  const std::vector<std::uint8_t> table = TableOf({30, 21, 9});
  // The first frame starts after the header and the dark stretch.
  const std::size_t first = 9 + 30;
  using Id = ViewMessageId;
  struct Case {
    const char* Name;
    std::size_t At;
    std::vector<std::uint8_t> Bytes;
    Id Expected;
  };
  const std::vector<Case> cases = {
      {"version", 0, {2}, Id::AnimationVersion},
      {"no width", 1, {0, 0}, Id::AnimationSize},
      {"too tall", 3, {241, 0}, Id::AnimationSize},
      {"no frames", 5, {0, 0}, Id::AnimationNoFrames},
      {"first frame not key", first, {0x02}, Id::AnimationFlags},
      {"restart on the first", first, {0x07}, Id::AnimationFlags},
      // A key frame's literal run of 64 bytes over a band of 30.
      {"run across the band", first, {0x01, 0x7F}, Id::AnimationRunOutside},
      // A reference run of 130 bytes from the table's last bytes.
      {"reference outside", first, {0x01, 0xFF, 0xF0, 0xFF}, Id::AnimationOutside},
      // 15 unchanged bytes, then skips of 63 past the frame's 90 bytes.
      {"skip past the end", first, {0xF1, 0x3F, 0x3F}, Id::AnimationRunOutside},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = table;
    std::copy(c.Bytes.begin(), c.Bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.At));
    EXPECT_EQ(RefusalOf(bytes), c.Expected) << c.Name;
  }
}

TEST(AnimationHeaderTest, AnAnimationHeaderIsToldByItsFramesMacro) {
  const std::vector<AnimationFrame> frames = FixtureFrames(16, 8, 2);
  EXPECT_TRUE(IsAnimationHeader(AnimationHeader("walk", 16, 8, frames)));
  EXPECT_TRUE(IsAnimationHeader("  #define  SPIN_FRAMES 4\r\n{1}"));
  EXPECT_FALSE(IsAnimationHeader("#define LOGO_WIDTH 16\n#define LOGO_HEIGHT 8\n{1, 2}\n"));
  EXPECT_FALSE(IsAnimationHeader("/* LOGO_FRAMES */ 0x01, 0x02\n#define FRAMES_OF 3\n"));
}

RunResult RunViewer(const std::vector<std::string>& arguments, const TempFolder& folder, bool terminal = false) {
  RunOptions options{.Terminal = terminal, .TerminalColumns = 80, .Locale = {{"LC_ALL", "C.UTF-8"}}};
  std::vector<std::string> words{TALVORIN_VIEW_EXECUTABLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProgram(words, folder.Path(), options);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Piped, each frame once, one after another; in a terminal, each drawn over
// the one before, as many rounds as asked.
TEST(AnimationViewerTest, PlaysFramesOnceWhenPipedAndDrawsOverThemInATerminal) {
  const TempFolder folder;
  folder.Write("walk.h", AnimationHeader("walk", 12, 10, FixtureFrames(12, 10, 3)));
  const RunResult piped = RunViewer({"walk.h", "--loops", "5"}, folder);
  EXPECT_EQ(piped.ExitStatus, 0) << piped.Errors;
  EXPECT_EQ(Occurrences(piped.Output, "12 x 10 pixels\n"), 3u) << piped.Output;
  EXPECT_EQ(piped.Output.find("\x1B["), std::string::npos);
  for (const char* line : {"frame 1 of 3, 100 ms\n", "frame 2 of 3, 40 ms\n", "frame 3 of 3, 50 ms\n"}) {
    EXPECT_EQ(Occurrences(piped.Output, line), 1u) << line;
  }
  const RunResult shown = RunViewer({"walk.h", "--loops", "2"}, folder, true);
  EXPECT_EQ(shown.ExitStatus, 0) << shown.Errors;
  EXPECT_EQ(Occurrences(shown.Output, "frame 1 of 3"), 2u) << shown.Output;
  EXPECT_EQ(Occurrences(shown.Output, "\x1B[9F"), 5u) << shown.Output;
}

TEST(AnimationViewerTest, RefusesOptionsThatDoNotFitTheFile) {
  const TempFolder folder;
  folder.Write("walk.h", AnimationHeader("walk", 12, 10, FixtureFrames(12, 10, 3)));
  folder.Write("logo.c", "0x01, 0x00, 0x08, 0x00, 0xFF\n");
  struct Case {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"walk.h", "--pbm", "walk.pbm"},
       "talvorin-view: --pbm, --width, --reverse and --text are not for an animation header: use --apng\n"},
      {{"logo.c", "--apng", "logo.png"},
       "talvorin-view: --apng and --loops are for an animation header, which logo.c is not\n"},
      {{"walk.h", "--loops", "1001"},
       "talvorin-view: --loops takes a number of times from 1 to 1000\nTry 'talvorin-view --help' for more "
       "information.\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunViewer(c.Arguments, folder);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Errors, c.Message);
    EXPECT_EQ(run.Output, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/walk.pbm") ||
               std::filesystem::exists(folder.Path() + "/logo.png"));
}

}  // namespace
