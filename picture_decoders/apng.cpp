/*
 * Reads animated PNG files in two ways. BrowserPng walks the chunk headers and, when the default
 * image is not part of the animation, lays pieces end to end: the file's bytes up to the first
 * IDAT, each fdAT of the first frame rewritten as an IDAT chunk, then an IEND chunk. Size and Read
 * serve those pieces, or the file itself when there are none. DecodeApngFrames gathers each
 * frame's control and data and wraps them in a PNG of their own. It decodes that PNG with
 * DecodePng into a FrameComposer that draws on one canvas, hands the canvas over, then disposes of
 * the frame's area.
 */
#include "picture_decoders/apng.h"

#include <algorithm>
#include <array>
#include <optional>

#include "picture_decoders/decoders.h"

namespace {

constexpr std::uint64_t SignatureSize = 8;

// Four bytes, most significant first, as PNG stores its numbers: 00 00 01 2C gives 300.
std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string BigEndianBytes(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// Bitwise CRC-32 with the reflected polynomial PNG uses; callers start from 0xFFFFFFFF and store
// the complement. 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial is
// applied only then.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC: for an IHDR at 8 with
// Length 13, Data() is 16 and End(), where the next chunk starts, is 33.
struct Chunk {
  std::uint64_t At = 0;  // of its length
  std::uint32_t Length = 0;
  std::string Type;
  std::uint64_t Data() const { return At + 8; }
  std::uint64_t End() const { return At + 12 + Length; }
};

// Nothing when the header cannot be read whole, the length is above 2^31 - 1, or the chunk runs
// past the file's end; every walk over chunks stops there.
std::optional<Chunk> ChunkAt(const ByteSource& file, std::uint64_t at) {
  std::array<std::uint8_t, 8> header{};
  if (file.Read(at, header) != header.size()) return std::nullopt;
  Chunk chunk{at, BigEndian(header.data()), std::string(header.begin() + 4, header.end())};
  if (chunk.Length > 0x7FFFFFFF || chunk.End() > file.Size()) return std::nullopt;
  return chunk;
}

// The first count bytes of a chunk's data, which the caller has seen it
// hold: a chunk that claims more is never held whole.
std::optional<std::vector<std::uint8_t>> DataOf(const ByteSource& file, const Chunk& chunk, std::size_t count) {
  std::vector<std::uint8_t> data(count);
  if (file.Read(chunk.Data(), data) != data.size()) return std::nullopt;
  return data;
}

}  // namespace

BrowserPng::BrowserPng(const ByteSource& file) : file_(file) {
  // The chunks up to the default image: an animation says so before it,
  // and a frame control there makes the default image the first frame.
  std::optional<Chunk> chunk = ChunkAt(file, SignatureSize);
  if (!chunk || chunk->Type != "IHDR" || chunk->Length < 8) return;
  const std::optional<std::vector<std::uint8_t>> header = DataOf(file, *chunk, 8);
  if (!header) return;
  bool animated = false;
  // An fcTL before the first IDAT makes the default image the first frame, so the file needs no
  // change.
  for (; chunk && chunk->Type != "IDAT"; chunk = ChunkAt(file, chunk->End())) {
    if (chunk->Type == "acTL") animated = true;
    if (chunk->Type == "fcTL") return;
  }
  if (!animated || !chunk) return;
  // Signature, IHDR, acTL and every other chunk before this offset are kept as the file gives
  // them.
  const std::uint64_t defaultImage = chunk->At;
  // The first frame's control, which must cover the picture, then its data.
  while (chunk && chunk->Type != "fcTL") chunk = ChunkAt(file, chunk->End());
  if (!chunk || chunk->Length < 26) return;
  // Bytes 4 and 8 are the frame's width and height, and 12 and 16 its offsets; only a frame of the
  // picture's size at 0, 0 can take the default image's place.
  const std::optional<std::vector<std::uint8_t>> control = DataOf(file, *chunk, 20);
  if (!control || BigEndian(control->data() + 4) != BigEndian(header->data()) ||
      BigEndian(control->data() + 8) != BigEndian(header->data() + 4) || BigEndian(control->data() + 12) != 0 ||
      BigEndian(control->data() + 16) != 0) {
    return;
  }
  std::vector<Piece> pieces{{0, defaultImage, {}}};
  // Only the fdAT chunks right after the first fcTL belong to the first frame; a chunk of any
  // other type ends it.
  for (chunk = ChunkAt(file, chunk->End()); chunk && chunk->Type == "fdAT" && chunk->Length >= 4;
       chunk = ChunkAt(file, chunk->End())) {
    // fdAT holds a sequence number, then what IDAT would hold.
    const std::uint32_t length = chunk->Length - 4;
    const std::string type = "IDAT";
    // A CRC covers type and data, not length, so the new IDAT's CRC starts on the type and is fed
    // the data in 64 KiB blocks, never holding a chunk whole.
    std::uint32_t crc = Crc(0xFFFFFFFF, reinterpret_cast<const std::uint8_t*>(type.data()), type.size());
    std::vector<std::uint8_t> block(64 * 1024);
    for (std::uint64_t done = 0; done < length;) {
      const std::size_t count = std::min<std::uint64_t>(block.size(), length - done);
      // A short read leaves pieces_ empty, so the file is read as it is.
      if (file.Read(chunk->Data() + 4 + done, {block.data(), count}) != count) return;
      crc = Crc(crc, block.data(), count);
      done += count;
    }
    // Three pieces per fdAT. For Length 1004 they are an 8-byte header giving 1000 and IDAT, then
    // 1000 file bytes after the sequence number, then the complemented CRC.
    pieces.push_back({0, 0, BigEndianBytes(length) + type});
    pieces.push_back({chunk->Data() + 4, length, {}});
    pieces.push_back({0, 0, BigEndianBytes(~crc)});
  }
  if (pieces.size() == 1) return;
  // An empty IEND chunk; the explicit length of 12 keeps the leading zero bytes, which would
  // otherwise end the literal.
  pieces.push_back({0, 0, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)});
  for (Piece& piece : pieces) {
    // Until here pieces of their own had Length 0; Size and Read rely on each piece's Length.
    if (!piece.Own.empty()) piece.Length = piece.Own.size();
  }
  pieces_ = std::move(pieces);
}

std::uint64_t BrowserPng::Size() const {
  // Pieces lie end to end: a default image at 100 and one fdAT of Length 1004 give 100 + 8 + 1000
  // + 4 + 12 = 1124.
  if (pieces_.empty()) return file_.Size();
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.Length;
  return size;
}

std::size_t BrowserPng::Read(std::uint64_t at, std::span<std::uint8_t> to) const {
  if (pieces_.empty()) return file_.Read(at, to);
  std::size_t done = 0;
  std::uint64_t start = 0;
  // start is where each piece begins. With the pieces above, asking for 10 bytes at 105 takes the
  // last 3 of the header piece, then the first 7 of the file piece; an offset past the end gives
  // 0.
  for (const Piece& piece : pieces_) {
    if (done == to.size()) break;
    const std::uint64_t end = start + piece.Length;
    if (at + done < end) {
      const std::uint64_t offset = at + done - start;
      const std::size_t count = std::min<std::uint64_t>(to.size() - done, piece.Length - offset);
      const std::span<std::uint8_t> part = to.subspan(done, count);
      if (piece.Own.empty()) {
        const std::size_t read = file_.Read(piece.From + offset, part);
        done += read;
        // A short read of the file ends the whole read with what was copied.
        if (read < count) break;
      } else {
        std::copy_n(piece.Own.begin() + static_cast<std::ptrdiff_t>(offset), count, part.begin());
        done += count;
      }
    }
    start = end;
  }
  return done;
}

namespace {

// One frame's control: where it goes, how long it shows, how it is drawn
// and undone.
struct FrameControl {
  PixelRect Area;
  unsigned DurationMs = 0;
  int Dispose = 0;  // 0 none, 1 to transparent, 2 to the canvas before it
  int Blend = 0;    // 0 replaces, 1 draws over
};

// fcTL data: width at 4, height at 8, offsets at 12 and 16, then a 16-bit delay numerator and
// denominator at 20 and 22, dispose at 24 and blend at 25.
FrameControl ControlOf(const std::vector<std::uint8_t>& data) {
  FrameControl control;
  control.Area = {BigEndian(data.data() + 12), BigEndian(data.data() + 16), BigEndian(data.data() + 4),
                  BigEndian(data.data() + 8)};
  const unsigned numerator = std::uint32_t{data[20]} << 8 | data[21];
  unsigned denominator = std::uint32_t{data[22]} << 8 | data[23];
  // A denominator of 0 counts as hundredths: 1/0 gives 10 ms, and 3/30 gives 100 ms.
  if (denominator == 0) denominator = 100;
  control.DurationMs = numerator * 1000 / denominator;
  control.Dispose = data[24];
  control.Blend = data[25];
  return control;
}

// The CRC skips the 4 length bytes, so ChunkBytes("IEND", "") is a 12-byte chunk.
std::string ChunkBytes(const std::string& type, const std::string& data) {
  std::string bytes = BigEndianBytes(static_cast<std::uint32_t>(data.size())) + type + data;
  const std::uint32_t crc = Crc(0xFFFFFFFF, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4, bytes.size() - 4);
  return bytes + BigEndianBytes(~crc);
}

// Corrupt is the kind DecodeAnimationFile forgives once a whole frame was handed over.
[[noreturn]] void Fail(const std::string& detail) { throw PictureError(PictureFailure::Corrupt, "APNG: " + detail); }

// Draws a decoded frame onto the canvas, replacing or over what is there.
class FrameComposer final : public PictureRows {
 public:
  FrameComposer(RgbaPicture& canvas, const FrameControl& control) : canvas_(canvas), control_(control) {}
  // The frame's PNG is given the frame's own size, so its rows fit the frame's area exactly.
  void Start(PictureSize stored, int) override {
    if (stored.Width != control_.Area.Width || stored.Height != control_.Area.Height) Fail("a frame's size differs");
  }
  // Rows may come one pixel in every step, from column first, as for an interlaced image; the
  // frame's offsets move them onto the canvas.
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override {
    for (std::size_t i = 0; i * 4 < rgba.size(); ++i) {
      const std::size_t x = control_.Area.X + first + i * step;
      std::uint8_t* to = canvas_.Pixels.data() + ((control_.Area.Y + y) * canvas_.Width + x) * 4;
      const std::uint8_t* from = rgba.data() + i * 4;
      // Blend 0 copies even transparent pixels; under blend 1 a pixel of alpha 0 leaves the canvas
      // as it was.
      if (control_.Blend == 0 || from[3] == 255) {
        std::copy_n(from, 4, to);
      } else if (from[3] != 0) {
        // Source over, in straight alpha.
        const unsigned a = from[3], below = to[3] * (255u - a) / 255u, alpha = a + below;
        // A source alpha of 128 over an opaque pixel gives below 127 and alpha 255, each colour
        // (128 s + 127 d) / 255; alpha is at least a, so it is never 0.
        for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint8_t>((from[c] * a + to[c] * below) / alpha);
        to[3] = static_cast<std::uint8_t>(alpha);
      }
    }
  }

 private:
  RgbaPicture& canvas_;
  const FrameControl& control_;
};

void ClearArea(RgbaPicture& canvas, const PixelRect& area) {
  for (std::size_t y = area.Y; y < area.Y + area.Height; ++y) {
    std::fill_n(canvas.Pixels.data() + (y * canvas.Width + area.X) * 4, area.Width * 4, 0);
  }
}

}  // namespace

// Each frame is made a plain PNG of its own, decoded as any PNG and
// composed on the canvas; only the canvas, and a copy of it while a frame
// is to be undone, are held besides one frame's compressed data.
bool DecodeApngFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames) {
  std::optional<Chunk> chunk = ChunkAt(file, SignatureSize);
  // IHDR must be exactly 13 bytes, since every frame's IHDR is copied from it.
  if (!chunk || chunk->Type != "IHDR" || chunk->Length != 13) return false;
  const std::optional<std::vector<std::uint8_t>> header = DataOf(file, *chunk, 13);
  if (!header) return false;
  std::string prelude;  // the chunks every frame's PNG needs: its colours
  bool animated = false;
  for (chunk = ChunkAt(file, chunk->End()); chunk && chunk->Type != "IDAT"; chunk = ChunkAt(file, chunk->End())) {
    if (chunk->Type == "acTL" && chunk->Length >= 8) {
      animated = true;
      // The frame count is the first 4 bytes of acTL; one that cannot be read counts as 0.
      CheckFrameCount(BigEndian(DataOf(file, *chunk, 4).value_or(std::vector<std::uint8_t>(4)).data()));
    }
    if (chunk->Type == "PLTE" || chunk->Type == "tRNS") {
      // PLTE and tRNS are copied whole, header and CRC included, into every frame's PNG.
      std::string bytes(chunk->Length + 12, '\0');
      file.Read(chunk->At, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
      prelude += bytes;
    }
    // Stopping at an fcTL leaves it to the loop below, so the default image becomes the first
    // frame; an IDAT reached with no control is skipped there.
    if (chunk->Type == "fcTL") break;
  }
  // Nothing has been handed over, so the caller decodes the file as a still picture.
  if (!animated) return false;
  RgbaPicture canvas{BigEndian(header->data()), BigEndian(header->data() + 4), {}};
  CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
  canvas.Pixels.assign(canvas.Width * canvas.Height * 4, 0);

  std::optional<FrameControl> control;
  std::string data;  // the frame's IDAT chunks
  const auto show = [&] {
    if (!control || data.empty()) return;
    PictureRows& rows = frames.NextFrame();
    std::vector<std::uint8_t> before;
    // When frames.Count() answers 0, restore stays false and dispose 2 clears the area as 1 does.
    const bool restore = control->Dispose == 2 && frames.Count() > 0;
    if (restore) before = canvas.Pixels;
    // Bit depth, colour type and interlacing stay the file's; only the first 8 bytes become the
    // frame's width and height.
    std::string ihdr(header->begin(), header->end());
    ihdr.replace(0, 8,
                 BigEndianBytes(static_cast<std::uint32_t>(control->Area.Width)) +
                     BigEndianBytes(static_cast<std::uint32_t>(control->Area.Height)));
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n", 8) + ChunkBytes("IHDR", ihdr) + prelude + data + ChunkBytes("IEND", "");
    FrameComposer composer(canvas, *control);
    DecodePng(MemoryBytes({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}), maxPixels, composer);
    HandOver(canvas, 1, rows);
    frames.EndFrame(control->DurationMs);
    // Disposal comes after the hand-over: the frame shows as drawn, and only the next frame sees
    // the undone canvas.
    if (restore) canvas.Pixels = std::move(before);
    if (control->Dispose != 0 && !restore) ClearArea(canvas, control->Area);
    control.reset();
    data.clear();
  };
  // Each fcTL first shows the frame gathered so far, so frames end at the next fcTL or at IEND.
  for (; chunk && chunk->Type != "IEND"; chunk = ChunkAt(file, chunk->End())) {
    if (chunk->Type == "fcTL") {
      show();
      const auto bytes = DataOf(file, *chunk, 26);
      if (chunk->Length < 26 || !bytes) Fail("a frame control is damaged");
      control = ControlOf(*bytes);
      const PixelRect& area = control->Area;
      // FrameComposer and ClearArea index the canvas by this area directly, so it must be
      // non-empty and within the canvas.
      if (area.Width == 0 || area.Height == 0 || area.X + area.Width > canvas.Width ||
          area.Y + area.Height > canvas.Height) {
        Fail("a frame lies outside the canvas");
      }
    } else if ((chunk->Type == "IDAT" || (chunk->Type == "fdAT" && chunk->Length >= 4)) && control) {
      const std::uint32_t skip = chunk->Type == "fdAT" ? 4 : 0;
      std::vector<std::uint8_t> bytes(chunk->Length - skip);
      if (file.Read(chunk->Data() + skip, bytes) != bytes.size()) Fail("the file ends inside a frame");
      data += ChunkBytes("IDAT", std::string(bytes.begin(), bytes.end()));
    }
  }
  // The chunks ran out before IEND: the frame being gathered is dropped, and the frames already
  // handed over stay with the caller.
  if (!chunk) Fail("the file ends inside a frame");
  show();
  if (frames.Count() == 0) Fail("the animation has no frame");
  return true;
}
