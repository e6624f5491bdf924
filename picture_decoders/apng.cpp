#include "picture_decoders/apng.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::uint64_t SignatureSize = 8;

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string BigEndianBytes(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

struct Chunk {
  std::uint64_t At = 0;  // of its length
  std::uint32_t Length = 0;
  std::string Type;
  std::uint64_t Data() const { return At + 8; }
  std::uint64_t End() const { return At + 12 + Length; }
};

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
  for (; chunk && chunk->Type != "IDAT"; chunk = ChunkAt(file, chunk->End())) {
    if (chunk->Type == "acTL") animated = true;
    if (chunk->Type == "fcTL") return;
  }
  if (!animated || !chunk) return;
  const std::uint64_t defaultImage = chunk->At;
  // The first frame's control, which must cover the picture, then its data.
  while (chunk && chunk->Type != "fcTL") chunk = ChunkAt(file, chunk->End());
  if (!chunk || chunk->Length < 26) return;
  const std::optional<std::vector<std::uint8_t>> control = DataOf(file, *chunk, 20);
  if (!control || BigEndian(control->data() + 4) != BigEndian(header->data()) ||
      BigEndian(control->data() + 8) != BigEndian(header->data() + 4) || BigEndian(control->data() + 12) != 0 ||
      BigEndian(control->data() + 16) != 0) {
    return;
  }
  std::vector<Piece> pieces{{0, defaultImage, {}}};
  for (chunk = ChunkAt(file, chunk->End()); chunk && chunk->Type == "fdAT" && chunk->Length >= 4;
       chunk = ChunkAt(file, chunk->End())) {
    // fdAT holds a sequence number, then what IDAT would hold.
    const std::uint32_t length = chunk->Length - 4;
    const std::string type = "IDAT";
    std::uint32_t crc = Crc(0xFFFFFFFF, reinterpret_cast<const std::uint8_t*>(type.data()), type.size());
    std::vector<std::uint8_t> block(64 * 1024);
    for (std::uint64_t done = 0; done < length;) {
      const std::size_t count = std::min<std::uint64_t>(block.size(), length - done);
      if (file.Read(chunk->Data() + 4 + done, {block.data(), count}) != count) return;
      crc = Crc(crc, block.data(), count);
      done += count;
    }
    pieces.push_back({0, 0, BigEndianBytes(length) + type});
    pieces.push_back({chunk->Data() + 4, length, {}});
    pieces.push_back({0, 0, BigEndianBytes(~crc)});
  }
  if (pieces.size() == 1) return;
  pieces.push_back({0, 0, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)});
  for (Piece& piece : pieces) {
    if (!piece.Own.empty()) piece.Length = piece.Own.size();
  }
  pieces_ = std::move(pieces);
}

std::uint64_t BrowserPng::Size() const {
  if (pieces_.empty()) return file_.Size();
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) size += piece.Length;
  return size;
}

std::size_t BrowserPng::Read(std::uint64_t at, std::span<std::uint8_t> to) const {
  if (pieces_.empty()) return file_.Read(at, to);
  std::size_t done = 0;
  std::uint64_t start = 0;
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
