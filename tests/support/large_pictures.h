#pragma once
// Pictures made in memory, byte by byte or by Debian's encoders: among
// them, small files that claim or hold 10000 x 10000 pixels, whose decoding
// must not take memory in proportion to their size.
#include <cstdint>
#include <string>

constexpr int LargeSide = 10000;

// A PNG of one colour, plain or Adam7-interlaced.
std::string LargePng(bool interlaced, int width = LargeSide, int height = LargeSide);
// A JPEG of one colour, grey or in YCbCr with its chroma sampled at half
// or full size.
enum class JpegColours { Grey, HalfChroma, FullChroma };
std::string LargeJpeg(int width = LargeSide, int height = LargeSide, JpegColours colours = JpegColours::Grey,
                      bool progressive = false);
// A lossy WebP of one colour.
std::string LargeLossyWebp(int width = LargeSide, int height = LargeSide);
// A lossy WebP of noise in every plane, with libwebp's simple (0) or strong
// (1) loop filter.
std::string NoiseLossyWebp(int width, int height, int filterType);
// A 38-byte lossless WebP whose header claims the size.
std::string LargeLosslessWebpHeader();
// A GIF of a few bytes whose logical screen has the size, with a 4 x 4 frame.
std::string GifOfLargeScreen();
// A 1 x 1 GIF of that many frames, 13 bytes each.
std::string GifOfManyFrames(int frames);
// A BMP whose information header claims width x height pixels (a negative
// height stores them top-down) of the depth and compression, with a table
// of one colour where the depth takes one, then the pixels as given.
std::string ClaimingBmp(std::int32_t width, std::int32_t height, int bitCount, int compression = 0,
                        const std::string& pixels = "");
// A 64-byte RLE8 BMP claiming the size, with one run and its end mark.
std::string LargeRle8Bmp();

// The codes packed as a GIF's LZW data blocks, with the minimum code size
// first; every code takes codeBits bits.
std::string GifImageData(int minimumCodeSize, int codeBits, const std::string& codes);

// Numbers as PNG files store them.
std::string BigEndian(std::uint32_t value);
// A PNG chunk: its length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data);
// The PNG signature.
std::string PngSignature();
// The zlib data of an 8-bit grey picture of one level, stored uncompressed.
std::string GreyPngData(int width, int height, std::uint8_t level);
