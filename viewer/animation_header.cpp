/*
 * Recognises, checks and plays animation tables for the viewer. IsAnimationHeader spots a header
 * by a #define whose name ends in _FRAMES. CheckedAnimationTable walks every frame record and its
 * runs before playback and throws a ViewError at the first byte that is missing or out of bounds.
 * PlayAnimation then steps talvorin_anim over the checked bytes and reports each frame's changed
 * area.
 */
#include "viewer/animation_header.h"

#include <algorithm>
#include <string>

#include "talvorin_draw.h"
#include "viewer/view_error.h"

namespace {

constexpr std::size_t HeaderSize = 9;
// Flag bits of a frame record's first byte. Its high four bits give how many leading bytes of the
// frame are left unchanged.
constexpr unsigned KeyFrame = 1, HasDuration = 2, Restart = 4, Replay = 8;

// The table's bytes, each read only when it is there.
struct TableReader {
  const std::vector<std::uint8_t>& Bytes;

  unsigned Byte(std::size_t at) const {
    // Every read goes through here, so a table that ends early always fails as cut short and never
    // reads past the vector.
    if (at >= Bytes.size()) throw ViewError(ViewMessageId::AnimationCutShort);
    return Bytes[at];
  }
  unsigned Word(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
};

struct FrameShape {
  std::size_t Width, Bytes;
};

// Follows one frame's runs from at, the frame's first `position` bytes
// unchanged, as the player does; returns where they end. Every run must lie
// inside one band and every reference inside the table.
std::size_t CheckRuns(const TableReader& table, std::size_t at, std::size_t position, FrameShape frame,
                      std::size_t number) {
  const ViewError outside(ViewMessageId::AnimationRunOutside, {std::to_string(number)});
  for (;;) {
    // This check comes before each op is read, so a run may end exactly at frame.Bytes. Any op
    // after overshooting, even the closing 0, throws.
    if (position > frame.Bytes) throw outside;
    const unsigned op = table.Byte(at++);
    if (op == 0) return at;
    // Ops 1 to 0x3F skip that many unchanged bytes and read no data. Ops 0x40 to 0x7F carry op -
    // 0x3F literal bytes, that is 1 to 64. Ops 0x80 and above copy op - 0x7D bytes, that is 3 to
    // 130, from the table offset in the next word.
    std::size_t count = op;
    if (op >= 0x80) {
      count -= 0x7D;
      if (table.Word(at) + count > table.Bytes.size()) throw ViewError(ViewMessageId::AnimationOutside);
      at += 2;
    } else if (op >= 0x40) {
      count -= 0x3F;
      // Touches only the last literal byte, to prove the whole run lies inside the table.
      table.Byte(at + count - 1);
      at += count;
    }
    // Runs that carry data must stay in one band row. With width 5, position 3 and count 3, 3 % 5
    // + 3 = 6 > 5, so the run throws.
    if (op >= 0x40 && position % frame.Width + count > frame.Width) throw outside;
    position += count;
  }
}

}  // namespace

bool IsAnimationHeader(std::string_view source) {
  for (std::size_t start = 0; start < source.size();) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with("#define")) continue;
    line.remove_prefix(7);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    // The macro name ends at a blank, a CR or "(", so both "#define X_FRAMES 3" and a
    // function-like X_FRAMES(...) count.
    if (line.substr(0, line.find_first_of(" \t\r(")).ends_with("_FRAMES")) return true;
  }
  return false;
}

AnimationTable CheckedAnimationTable(std::vector<std::uint8_t> bytes) {
  const TableReader table{bytes};
  // Byte(0) throws on an empty vector before bytes[0] is read in the message.
  if (table.Byte(0) != 1) throw ViewError(ViewMessageId::AnimationVersion, {std::to_string(bytes[0])});
  const std::size_t width = table.Word(1), height = table.Word(3), frames = table.Word(5);
  // Read only to require that the ninth header byte is present.
  table.Word(7);
  if (width < 1 || width > 320 || height < 1 || height > 240) {
    throw ViewError(ViewMessageId::AnimationSize, {std::to_string(width), std::to_string(height)});
  }
  if (frames == 0) throw ViewError(ViewMessageId::AnimationNoFrames);
  const FrameShape shape{width, width * ((height + 7) / 8)};
  // The frames and then the loop frame, which alone restarts.
  std::size_t at = HeaderSize + width;
  for (std::size_t number = 1; number <= frames + 1; ++number) {
    const unsigned flags = table.Byte(at++);
    if (((flags & KeyFrame) != 0) != (number == 1) || ((flags & Restart) != 0) != (number == frames + 1)) {
      throw ViewError(ViewMessageId::AnimationFlags, {std::to_string(number)});
    }
    if (flags & HasDuration) at += 2;
    if (flags & Replay) {
      // A replayed frame's runs sit at the offset in the word. That position is checked, but the
      // next record starts right after the word.
      CheckRuns(table, table.Word(at), flags >> 4, shape, number);
      at += 2;
    } else {
      at = CheckRuns(table, at, flags >> 4, shape, number);
    }
  }
  return {std::move(bytes), width, height, frames};
}

void PlayAnimation(const AnimationTable& table, std::size_t count,
                   const std::function<void(const PlayedFrame&)>& show) {
  MonoImage image{table.Width, table.Height, std::vector<std::uint8_t>(table.Width * ((table.Height + 7) / 8))};
  const auto width = static_cast<unsigned>(table.Width), height = static_cast<unsigned>(table.Height);
  talvorin_anim player{};
  talvorin_anim_start(&player, table.Bytes.data());
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned ms = talvorin_anim_next(&player, image.Bands.data(), width, height, 0, 0);
    // A zero column or page count means nothing changed. The frame is then reported with an empty
    // area at 0, 0.
    const bool changed = player.column_count != 0 && player.page_count != 0;
    const std::size_t top = changed ? std::size_t{player.first_page} * 8 : 0;
    // Pages are eight rows, and the bottom is clipped to the picture. With height 10, first page 1
    // and page count 1, rows 8 to 10 are reported, two rows.
    const std::size_t bottom =
        changed ? std::min<std::size_t>(table.Height, (std::size_t{player.first_page} + player.page_count) * 8) : 0;
    show({image, ms, changed ? player.first_column : 0, changed ? player.column_count : 0, top, bottom - top});
  }
}
