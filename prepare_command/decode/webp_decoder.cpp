#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "prepare_command/decode/decode_file.h"
#include "prepare_command/decode/decoders.h"

namespace {

// libwebp 1.2 writes a picture's rows only into memory for the whole
// picture; a lossless one it first decodes into an ARGB copy of its own,
// and an alpha channel into a plane of its own, while it holds the whole
// file. These many pixels keep each under 64 MiB.
constexpr std::size_t OpaqueLossyPixelLimit = 12'000'000;
constexpr std::size_t WebpPixelLimit = 4'000'000;

[[noreturn]] void Fail(DecodeFailure kind, const std::string& detail) { throw DecodeError(kind, "WebP: " + detail); }

struct DecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// Decodes one picture's data, read block by block, handing its rows over
// at (left, top) as libwebp finishes them.
template <typename ReadBlock>
void DecodeRows(ReadBlock readBlock, PictureSize size, PictureSize at, PictureRows& rows) {
  const std::size_t stride = size.Width * 4;
  std::vector<std::uint8_t> picture(stride * size.Height);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) Fail(DecodeFailure::Unsupported, "libwebp is not the one built against");
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = picture.data();
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = picture.size();
  const std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) throw std::bad_alloc();
  std::vector<std::uint8_t> block;
  std::size_t handedOver = 0;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  while (status == VP8_STATUS_SUSPENDED) {
    if (!readBlock(block)) Fail(DecodeFailure::Corrupt, "the file ends inside the picture data");
    status = WebPIAppend(decoder.get(), block.data(), block.size());
    int decoded = 0;
    if (WebPIDecGetRGB(decoder.get(), &decoded, nullptr, nullptr, nullptr) == nullptr) decoded = 0;
    for (auto y = handedOver; y < static_cast<std::size_t>(std::max(decoded, 0)); ++y) {
      rows.Pixels(at.Height + y, at.Width, 1, {picture.data() + y * stride, stride});
    }
    handedOver = std::max(handedOver, static_cast<std::size_t>(std::max(decoded, 0)));
  }
  if (status != VP8_STATUS_OK) Fail(DecodeFailure::Corrupt, "the picture data cannot be decoded");
}

void CheckBudget(const WebPBitstreamFeatures& features, std::size_t maxPixels) {
  const auto width = static_cast<std::size_t>(features.width), height = static_cast<std::size_t>(features.height);
  CheckPixelBudget(
      width, height,
      std::min(maxPixels, features.format == 1 && !features.has_alpha ? OpaqueLossyPixelLimit : WebpPixelLimit));
}

// An animation shows its first frame over a transparent canvas, as in
// browsers. The container is read whole; the frame is decoded as any picture.
void DecodeFirstFrame(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  std::vector<std::uint8_t> bytes(file.Size());
  if (file.Read(0, bytes) != bytes.size()) Fail(DecodeFailure::Corrupt, "the file ends early");
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demuxer(WebPDemux(&data), WebPDemuxDelete);
  if (!demuxer) Fail(DecodeFailure::Corrupt, "the animation cannot be read");
  const PictureSize canvas{WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH),
                           WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT)};
  CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
  WebPIterator frame;
  if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame)) Fail(DecodeFailure::Corrupt, "the animation has no frame");
  const std::unique_ptr<WebPIterator, decltype(&WebPDemuxReleaseIterator)> release(&frame, WebPDemuxReleaseIterator);
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) != VP8_STATUS_OK) {
    Fail(DecodeFailure::Corrupt, "unreadable frame");
  }
  CheckBudget(features, maxPixels);
  const PictureSize size{static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height)};
  const PictureSize at{static_cast<std::size_t>(frame.x_offset), static_cast<std::size_t>(frame.y_offset)};
  if (at.Width + size.Width > canvas.Width || at.Height + size.Height > canvas.Height) {
    Fail(DecodeFailure::Corrupt, "the first frame reaches past the canvas");
  }
  rows.Start(canvas, 1);
  bool given = false;
  DecodeRows(
      [&](std::vector<std::uint8_t>& block) {
        if (given) return false;
        block.assign(frame.fragment.bytes, frame.fragment.bytes + frame.fragment.size);
        given = true;
        return true;
      },
      size, at, rows);
}

}  // namespace

void DecodeWebp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  std::vector<std::uint8_t> header(4096);
  header.resize(file.Read(0, header));
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(header.data(), header.size(), &features) != VP8_STATUS_OK) {
    Fail(DecodeFailure::Corrupt, "unreadable header");
  }
  if (features.has_animation) return DecodeFirstFrame(file, maxPixels, rows);
  CheckBudget(features, maxPixels);
  const PictureSize size{static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height)};
  rows.Start(size, 1);
  std::uint64_t at = 0;
  DecodeRows(
      [&](std::vector<std::uint8_t>& block) {
        block.resize(64 * 1024);
        block.resize(file.Read(at, block));
        at += block.size();
        return !block.empty();
      },
      size, {0, 0}, rows);
}
