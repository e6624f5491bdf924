#include "prepare/animation_encoder.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

constexpr std::size_t MaxWidth = 320, MaxHeight = 240, MaxFrames = 65535;
// The op codes: 0 ends a frame; the rest carry a count.
constexpr std::size_t MaxSkip = 63, MaxLiteral = 64, MinReference = 3, MaxReference = 130, MaxFirstSkip = 15;
constexpr std::uint8_t LiteralBase = 0x3F, ReferenceBase = 0x7D;
// A reference's offset is 16 bits.
constexpr std::size_t ReachableBytes = 65536;
// How many earlier places of the same three bytes are tried for a match.
constexpr int MatchTries = 256;
constexpr std::uint8_t KeyFlag = 1, DurationFlag = 2, RestartFlag = 4, ReplayFlag = 8;

// The table written so far, with an index of where each three bytes
// start, so that runs can point back at bytes it already holds.
class Table {
 public:
  std::vector<std::uint8_t> Bytes;

  // Makes the bytes so far reachable by references: those that start in
  // the first 64 KiB.
  void Index() {
    for (; indexed_ + 3 <= Bytes.size() && indexed_ < ReachableBytes; ++indexed_) {
      starts_[Key(&Bytes[indexed_])].push_back(indexed_);
    }
  }

  // The longest indexed bytes equal to the start of wanted (at most
  // MaxReference): their offset and length, the length 0 when shorter
  // than MinReference.
  std::pair<std::size_t, std::size_t> LongestMatch(std::span<const std::uint8_t> wanted) const {
    std::pair<std::size_t, std::size_t> best{0, 0};
    if (wanted.size() < MinReference) return best;
    const auto found = starts_.find(Key(wanted.data()));
    if (found == starts_.end()) return best;
    const std::size_t limit = std::min(wanted.size(), MaxReference);
    int tries = 0;
    for (auto place = found->second.rbegin(); place != found->second.rend() && tries < MatchTries; ++place, ++tries) {
      const std::size_t end = Bytes.size() - *place;
      std::size_t length = 0;
      while (length < limit && length < end && Bytes[*place + length] == wanted[length]) ++length;
      if (length > best.second) best = {*place, length};
      if (length == limit) break;
    }
    if (best.second < MinReference) best.second = 0;
    return best;
  }

 private:
  static std::uint32_t Key(const std::uint8_t* at) { return std::uint32_t{at[0]} | at[1] << 8 | at[2] << 16; }
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> starts_;
  std::size_t indexed_ = 0;
};

// A frame's bytes coded as runs, each literal or pointing back at equal
// bytes in the table, found by the shortest path through the bytes. For a
// change, to XOR: unchanged bytes are skipped, and a run starts and ends on
// a changed byte, so that what the player reports changed is where runs
// are; the first unchanged bytes that fit the frame's flags are left out
// and counted in first_skip. For a key frame, to copy: runs cover every
// byte.
std::vector<std::uint8_t> FrameOps(std::span<const std::uint8_t> change, std::size_t width, bool key,
                                   const Table& table, std::size_t& first_skip) {
  const std::size_t count = change.size();
  constexpr std::size_t Never = std::numeric_limits<std::size_t>::max() / 2;
  // cost[i]: the fewest op bytes from byte i to the frame's end; the op
  // taken there: its length (negative for a skip, 0 for the end) and the
  // offset of the bytes it points at plus 1 (0 for a literal run).
  std::vector<std::size_t> cost(count + 1, Never), offset(count, 0);
  std::vector<long> step(count, 0);
  // zeros[i]: unchanged bytes from i on.
  std::vector<std::size_t> zeros(count + 1, 0);
  for (std::size_t i = count; i-- > 0;) zeros[i] = change[i] == 0 ? zeros[i + 1] + 1 : 0;
  // A run's last byte: any in a key frame, a changed one in a change.
  const auto ends_run = [&](std::size_t i) { return key || change[i] != 0; };
  cost[count] = 1;
  for (std::size_t i = count; i-- > 0;) {
    if (!key && zeros[i] == count - i) {
      cost[i] = 1;
      continue;
    }
    if (!key && change[i] == 0) {
      for (std::size_t k = 1; k <= std::min(zeros[i], MaxSkip); ++k) {
        if (1 + cost[i + k] < cost[i]) {
          cost[i] = 1 + cost[i + k];
          step[i] = -static_cast<long>(k);
        }
      }
      continue;
    }
    const std::size_t band_rest = width - i % width;
    for (std::size_t k = 1; k <= std::min(band_rest, MaxLiteral); ++k) {
      if (ends_run(i + k - 1) && 1 + k + cost[i + k] < cost[i]) {
        cost[i] = 1 + k + cost[i + k];
        step[i] = static_cast<long>(k);
        offset[i] = 0;
      }
    }
    const auto [at, length] = table.LongestMatch(change.subspan(i, band_rest));
    for (std::size_t k = MinReference; k <= length; ++k) {
      if (ends_run(i + k - 1) && 3 + cost[i + k] < cost[i]) {
        cost[i] = 3 + cost[i + k];
        step[i] = static_cast<long>(k);
        offset[i] = at + 1;
      }
    }
  }
  std::size_t i = 0;
  for (std::size_t k = 1; !key && k <= std::min(zeros[0], MaxFirstSkip); ++k) {
    if (cost[k] <= cost[i]) i = k;
  }
  first_skip = i;
  std::vector<std::uint8_t> ops;
  while (i < count && step[i] != 0) {
    if (step[i] < 0) {
      ops.push_back(static_cast<std::uint8_t>(-step[i]));
      i += static_cast<std::size_t>(-step[i]);
      continue;
    }
    const auto k = static_cast<std::size_t>(step[i]);
    if (offset[i] == 0) {
      ops.push_back(static_cast<std::uint8_t>(LiteralBase + k));
      ops.insert(ops.end(), change.begin() + static_cast<long>(i), change.begin() + static_cast<long>(i + k));
    } else {
      ops.push_back(static_cast<std::uint8_t>(ReferenceBase + k));
      ops.push_back(static_cast<std::uint8_t>(offset[i] - 1));
      ops.push_back(static_cast<std::uint8_t>((offset[i] - 1) >> 8));
    }
    i += k;
  }
  ops.push_back(0);
  return ops;
}

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The animation table as it grows: where each frame's runs start, so that
// a later frame making the same change can use them again.
class Writer {
 public:
  Table Written;

  // Appends a frame that turns shown into next, or for the first frame
  // (shown null) a key frame, which copies the frame's bytes over the
  // rectangle; its dark stretches point at the table's dark bytes. Later
  // frames are changes only: a key frame costs the player a pass over the
  // whole rectangle.
  void Frame(const std::vector<std::uint8_t>* shown, const std::vector<std::uint8_t>& next, std::size_t width,
             unsigned duration, unsigned default_duration, std::uint8_t extra_flags) {
    Written.Index();
    std::vector<std::uint8_t> change = next;
    if (shown != nullptr) {
      std::transform(next.begin(), next.end(), shown->begin(), change.begin(),
                     [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a ^ b); });
    }
    std::size_t first_skip = 0;
    const std::vector<std::uint8_t> ops = FrameOps(change, width, shown == nullptr, Written, first_skip);
    auto flags = static_cast<std::uint8_t>(extra_flags | first_skip << 4);
    if (shown == nullptr) flags |= KeyFlag;
    if (duration != default_duration) flags |= DurationFlag;
    const std::string key(ops.begin(), ops.end());
    const auto earlier = runs_.find(key);
    if (earlier != runs_.end()) flags |= ReplayFlag;
    std::vector<std::uint8_t>& bytes = Written.Bytes;
    bytes.push_back(flags);
    if (duration != default_duration) PutU16(bytes, duration);
    if (earlier != runs_.end()) {
      PutU16(bytes, earlier->second);
    } else {
      if (bytes.size() < ReachableBytes) runs_.emplace(key, bytes.size());
      bytes.insert(bytes.end(), ops.begin(), ops.end());
    }
  }

 private:
  // Where each frame's runs start, keyed by their bytes (as a string, which
  // MinGW's GCC 12 does not wrongly warn of, as it does of a vector key).
  std::unordered_map<std::string, std::size_t> runs_;
};

}  // namespace

std::vector<std::uint8_t> EncodeAnimation(std::size_t width, std::size_t height,
                                          std::span<const AnimationFrame> frames) {
  if (width < 1 || width > MaxWidth || height < 1 || height > MaxHeight) {
    throw std::invalid_argument("an animation is 1 x 1 to 320 x 240 pixels");
  }
  if (frames.empty() || frames.size() > MaxFrames) throw std::invalid_argument("an animation has 1 to 65535 frames");
  const std::size_t bands = (height + 7) / 8;
  // The bits below the last row, which the player must never draw.
  const auto last_band_rows = static_cast<std::uint8_t>(0xFF >> (bands * 8 - height));
  std::vector<std::vector<std::uint8_t>> pages;
  std::map<unsigned, std::size_t> durations;
  for (const AnimationFrame& frame : frames) {
    if (frame.Pages.size() != width * bands) throw std::invalid_argument("a frame's bytes do not match its size");
    if (frame.DurationMs > 0xFFFF) throw std::invalid_argument("a frame shows for at most 65535 ms");
    pages.push_back(frame.Pages);
    for (std::size_t column = 0; column < width; ++column) pages.back()[(bands - 1) * width + column] &= last_band_rows;
    ++durations[frame.DurationMs];
  }
  const unsigned default_duration =
      std::max_element(durations.begin(), durations.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;

  Writer writer;
  std::vector<std::uint8_t>& bytes = writer.Written.Bytes;
  bytes.push_back(1);
  PutU16(bytes, width);
  PutU16(bytes, height);
  PutU16(bytes, frames.size());
  PutU16(bytes, default_duration);
  bytes.resize(bytes.size() + width, 0);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    writer.Frame(i == 0 ? nullptr : &pages[i - 1], pages[i], width, frames[i].DurationMs, default_duration, 0);
  }
  // Back to the first frame; then the player goes on with the second.
  writer.Frame(&pages.back(), pages.front(), width, frames.front().DurationMs, default_duration, RestartFlag);
  return bytes;
}
