#include "viewer/apng.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void AddWord(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void AddHalf(std::string& out, unsigned value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void AddChunk(std::string& png, const char* type, const std::string& data) {
  AddWord(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : body) crc = CrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  png += body;
  AddWord(png, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks: the frames are small, and a PNG reader
// takes it as any other.
std::string Stored(const std::string& data) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  do {
    const std::size_t size = std::min<std::size_t>(data.size() - at, 65535);
    out += static_cast<char>(at + size == data.size() ? 1 : 0);
    out += {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)};
    out += {static_cast<char>(~size & 0xFF), static_cast<char>(~size >> 8 & 0xFF)};
    out.append(data, at, size);
    at += size;
  } while (at < data.size());
  AddWord(out, b << 16 | a);
  return out;
}

// The rows of the image's area as PNG scan lines of one bit a pixel,
// leftmost pixel in the high bit, each after filter type 0.
std::string ScanLines(const MonoImage& image, std::size_t left, std::size_t columns, std::size_t top,
                      std::size_t rows) {
  std::string lines;
  for (std::size_t y = top; y < top + rows; ++y) {
    lines += '\0';
    for (std::size_t x = 0; x < columns; x += 8) {
      unsigned byte = 0;
      for (std::size_t bit = 0; bit < 8; ++bit) {
        if (x + bit < columns && PixelIsSet(image, left + x + bit, y)) byte |= 0x80u >> bit;
      }
      lines += static_cast<char>(byte);
    }
  }
  return lines;
}

}  // namespace

std::string ApngBytes(const AnimationTable& table) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  AddWord(header, static_cast<std::uint32_t>(table.Width));
  AddWord(header, static_cast<std::uint32_t>(table.Height));
  header += std::string("\x01\x00\x00\x00\x00", 5);  // one-bit grey, no interlace
  AddChunk(png, "IHDR", header);
  std::string control;
  AddWord(control, static_cast<std::uint32_t>(table.Frames));
  AddWord(control, 0);  // plays for ever
  AddChunk(png, "acTL", control);
  std::uint32_t sequence = 0;
  PlayAnimation(table, table.Frames, [&](const PlayedFrame& frame) {
    const bool first = sequence == 0;
    std::size_t left = 0, columns = table.Width, top = 0, rows = table.Height;
    if (!first) {
      // A frame that changes nothing still needs a pixel: it draws one as it is.
      columns = frame.Columns != 0 ? frame.Columns : 1;
      rows = frame.Rows != 0 ? frame.Rows : 1;
      left = frame.Left;
      top = frame.Top;
    }
    std::string frameControl;
    AddWord(frameControl, sequence++);
    for (const std::size_t value : {columns, rows, left, top}) AddWord(frameControl, static_cast<std::uint32_t>(value));
    AddHalf(frameControl, frame.DurationMs);
    AddHalf(frameControl, 1000);
    frameControl += std::string("\x00\x00", 2);  // dispose none, blend source
    AddChunk(png, "fcTL", frameControl);
    const std::string data = Stored(ScanLines(frame.Image, left, columns, top, rows));
    if (first) {
      AddChunk(png, "IDAT", data);
    } else {
      std::string frameData;
      AddWord(frameData, sequence++);
      AddChunk(png, "fdAT", frameData + data);
    }
  });
  AddChunk(png, "IEND", "");
  return png;
}
