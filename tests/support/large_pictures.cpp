#include "large_pictures.h"

#include <png.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

void Append(png_structp png, png_bytep data, std::size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string LargePng(bool interlaced, int width, int height) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, Append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3, 0x60);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

std::string LargeJpeg(int width, int height, JpegColours colours, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  const bool grey = colours == JpegColours::Grey;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 50, TRUE);
  if (colours == JpegColours::FullChroma) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * info.input_components, 0x60);
  JSAMPROW rows[] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  std::string file(reinterpret_cast<const char*>(bytes), size);
  jpeg_destroy_compress(&info);
  std::free(bytes);
  return file;
}

namespace {

// A lossy WebP of the YUV planes that fill(picture) writes, made fast, with
// libwebp's simple (0) or strong (1) loop filter.
template <typename Fill>
std::string LossyWebp(int width, int height, int filterType, Fill fill) {
  WebPPicture picture;
  WebPPictureInit(&picture);
  picture.width = width;
  picture.height = height;
  picture.use_argb = 0;
  if (!WebPPictureAlloc(&picture)) return "";
  fill(picture);
  WebPConfig config;
  WebPConfigInit(&config);
  config.method = 0;
  config.filter_type = filterType;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool encoded = WebPEncode(&config, &picture) != 0;
  WebPPictureFree(&picture);
  std::string file = encoded ? std::string(reinterpret_cast<const char*>(writer.mem), writer.size) : "";
  WebPMemoryWriterClear(&writer);
  return file;
}

}  // namespace

std::string LargeLossyWebp(int width, int height) {
  return LossyWebp(width, height, 1, [&](const WebPPicture& picture) {
    std::memset(picture.y, 0x60, static_cast<std::size_t>(picture.y_stride) * static_cast<std::size_t>(height));
    const std::size_t chroma = static_cast<std::size_t>(picture.uv_stride) * static_cast<std::size_t>((height + 1) / 2);
    std::memset(picture.u, 128, chroma);
    std::memset(picture.v, 128, chroma);
  });
}

std::string NoiseLossyWebp(int width, int height, int filterType) {
  return LossyWebp(width, height, filterType, [&](const WebPPicture& picture) {
    std::mt19937 random(7);
    const auto fill = [&](std::uint8_t* plane, int stride, int rows) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows); ++i) {
        plane[i] = static_cast<std::uint8_t>(random());
      }
    };
    fill(picture.y, picture.y_stride, height);
    fill(picture.u, picture.uv_stride, (height + 1) / 2);
    fill(picture.v, picture.uv_stride, (height + 1) / 2);
  });
}

std::string LargeLosslessWebpHeader() {
  // The signature, then width - 1 and height - 1 in 14 bits each, then no
  // alpha and version 0; the data after it never gets read.
  const std::string bitstream = "\x2f" + Little((LargeSide - 1) | (LargeSide - 1) << 14, 4) + std::string(13, '\0');
  const std::string chunk = "VP8L" + Little(static_cast<std::uint32_t>(bitstream.size()), 4) + bitstream;
  return "RIFF" + Little(static_cast<std::uint32_t>(chunk.size() + 4), 4) + "WEBP" + chunk;
}

std::string GifImageData(int minimumCodeSize, int codeBits, const std::string& codes) {
  std::string packed;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char code : codes) {
    bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(code)) << count;
    for (count += codeBits; count >= 8; count -= 8, bits >>= 8) packed += static_cast<char>(bits & 0xFF);
  }
  if (count > 0) packed += static_cast<char>(bits & 0xFF);
  std::string data(1, static_cast<char>(minimumCodeSize));
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::string block = packed.substr(at, 255);
    data += static_cast<char>(block.size()) + block;
  }
  return data + '\0';
}

std::string GifOfLargeScreen() {
  // Two colours; sixteen pixels of colour 1, each pair after a clear code
  // (4), so that the codes stay three bits wide, then the end code (5).
  std::string codes;
  for (int i = 0; i < 8; ++i) codes += "\x04\x01\x01";
  codes += '\x05';
  return "GIF89a" + Little(LargeSide, 2) + Little(LargeSide, 2) + std::string("\x80\x00\x00", 3) +
         std::string("\xff\xff\xff\x00\x00\x00", 6) + "," + Little(0, 4) + Little(4, 2) + Little(4, 2) +
         std::string(1, '\0') + GifImageData(2, 3, codes) + ";";
}

std::string GifOfManyFrames(int frames) {
  std::string file = "GIF89a" + Little(1, 2) + Little(1, 2) + std::string("\x80\x00\x00", 3) +
                     std::string("\xff\xff\xff\x00\x00\x00", 6);
  // A clear code, colour 1, the end code.
  const std::string frame =
      "," + Little(0, 4) + Little(1, 2) + Little(1, 2) + std::string(1, '\0') + GifImageData(2, 3, "\x04\x01\x05");
  for (int i = 0; i < frames; ++i) file += frame;
  return file + ";";
}

std::string ClaimingBmp(std::int32_t width, std::int32_t height, int bitCount, int compression,
                        const std::string& pixels) {
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  const std::uint32_t colours = bitCount <= 8 ? 1 : 0;
  const std::string info = Little(40, 4) + Little(w, 4) + Little(h, 4) + Little(1, 2) +
                           Little(static_cast<std::uint32_t>(bitCount), 2) +
                           Little(static_cast<std::uint32_t>(compression), 4) + Little(0, 4) + Little(0, 4) +
                           Little(0, 4) + Little(colours, 4) + Little(0, 4);
  const std::string palette = colours == 1 ? Little(0, 4) : "";
  const std::uint32_t start = 14 + static_cast<std::uint32_t>(info.size() + palette.size());
  return "BM" + Little(start + static_cast<std::uint32_t>(pixels.size()), 4) + Little(0, 4) + Little(start, 4) + info +
         palette + pixels;
}

std::string LargeRle8Bmp() {
  // A run of 255 pixels of colour 0, the end of the row, the end of the picture.
  return ClaimingBmp(LargeSide, LargeSide, 8, 1, std::string("\xff\x00\x00\x00\x00\x01", 6));
}

std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char byte : type + data) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(~crc);
}

std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

std::string GreyPngData(int width, int height, std::uint8_t level) {
  std::string rows;
  for (int y = 0; y < height; ++y)
    rows += std::string(1, '\0') + std::string(static_cast<std::size_t>(width), static_cast<char>(level));
  // One stored deflate block, then the Adler-32 of the rows.
  std::uint32_t a = 1, b = 0;
  for (const char byte : rows) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  const auto size = static_cast<std::uint16_t>(rows.size());
  return std::string("\x78\x01\x01", 3) + Little(size, 2) + Little(static_cast<std::uint16_t>(~size), 2) + rows +
         BigEndian(b << 16 | a);
}
