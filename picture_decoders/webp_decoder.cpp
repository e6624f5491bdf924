#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "picture_decoders/decoders.h"

namespace {

// libwebp 1.2 writes rows only into memory for all the rows it is asked
// for, so an opaque lossy picture is decoded in bands of at most these
// many pixels, each band from the start of the data. A lossless picture
// libwebp first decodes into an ARGB copy of its own, and an alpha channel
// into a plane of its own, so those may have only these many pixels. Both
// keep the command under 64 MiB.
constexpr std::size_t BandPixelLimit = 12'000'000;
constexpr std::size_t WebpPixelLimit = 4'000'000;

bool DecodedInBands(const WebPBitstreamFeatures& features) { return features.format == 1 && !features.has_alpha; }

// Fancy upsampling mirrors the colour of a band's first and last rows; so
// many more rows on each side keep the handed-over ones equal to those of
// the whole picture.
constexpr std::size_t BandOverlap = 2;

[[noreturn]] void Fail(PictureFailure kind, const std::string& detail) { throw PictureError(kind, "WebP: " + detail); }

struct DecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// Decodes rows [top, bottom) of one picture's data, read block by block,
// handing them over as libwebp finishes them, placed at `at` (left, top).
// Reading stops once they are all there, except for the last band, whose
// data must end well.
void DecodeBand(const ByteSource& data, PictureSize size, std::size_t top, std::size_t bottom, PictureSize at,
                PictureRows& rows) {
  const std::size_t first = top < BandOverlap ? 0 : (top - BandOverlap) & ~std::size_t{1};
  const std::size_t end = std::min(size.Height, bottom + BandOverlap);
  const std::size_t stride = size.Width * 4;
  std::vector<std::uint8_t> band(stride * (end - first));
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) Fail(PictureFailure::Unsupported, "libwebp is not the one built against");
  if (end - first < size.Height) {
    config.options.use_cropping = 1;
    config.options.crop_top = static_cast<int>(first);
    config.options.crop_width = static_cast<int>(size.Width);
    config.options.crop_height = static_cast<int>(end - first);
  }
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = band.data();
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = band.size();
  const std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) throw std::bad_alloc();
  std::vector<std::uint8_t> block;
  std::uint64_t read = 0;
  std::size_t handedOver = top;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  while (status == VP8_STATUS_SUSPENDED && (handedOver < bottom || bottom == size.Height)) {
    block.resize(64 * 1024);
    block.resize(data.Read(read, block));
    read += block.size();
    if (block.empty()) Fail(PictureFailure::Corrupt, "the file ends inside the picture data");
    status = WebPIAppend(decoder.get(), block.data(), block.size());
    int decoded = 0;
    if (WebPIDecGetRGB(decoder.get(), &decoded, nullptr, nullptr, nullptr) == nullptr) decoded = 0;
    const std::size_t finished = std::min(bottom, first + static_cast<std::size_t>(std::max(decoded, 0)));
    for (; handedOver < finished; ++handedOver) {
      rows.Pixels(at.Height + handedOver, at.Width, 1, {band.data() + (handedOver - first) * stride, stride});
    }
  }
  if ((status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) || handedOver < bottom) {
    Fail(PictureFailure::Corrupt, "the picture data cannot be decoded");
  }
}

// Decodes one picture's data, handing its rows over at (left, top).
void DecodeRows(const ByteSource& data, const WebPBitstreamFeatures& features, PictureSize at, PictureRows& rows) {
  const PictureSize size{static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height)};
  const std::size_t bandHeight =
      DecodedInBands(features) ? std::max<std::size_t>(1, BandPixelLimit / size.Width) : size.Height;
  for (std::size_t top = 0; top < size.Height; top += bandHeight) {
    DecodeBand(data, size, top, std::min(size.Height, top + bandHeight), at, rows);
  }
}

void CheckBudget(const WebPBitstreamFeatures& features, std::size_t maxPixels) {
  const auto width = static_cast<std::size_t>(features.width), height = static_cast<std::size_t>(features.height);
  CheckPixelBudget(width, height, DecodedInBands(features) ? maxPixels : std::min(maxPixels, WebpPixelLimit));
}

// An animation shows its first frame over a transparent canvas, as in
// browsers. The container is read whole; the frame is decoded as any picture.
void DecodeFirstFrame(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  std::vector<std::uint8_t> bytes(file.Size());
  if (file.Read(0, bytes) != bytes.size()) Fail(PictureFailure::Corrupt, "the file ends early");
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demuxer(WebPDemux(&data), WebPDemuxDelete);
  if (!demuxer) Fail(PictureFailure::Corrupt, "the animation cannot be read");
  const PictureSize canvas{WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH),
                           WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT)};
  CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
  WebPIterator frame;
  if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame)) Fail(PictureFailure::Corrupt, "the animation has no frame");
  const std::unique_ptr<WebPIterator, decltype(&WebPDemuxReleaseIterator)> release(&frame, WebPDemuxReleaseIterator);
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) != VP8_STATUS_OK) {
    Fail(PictureFailure::Corrupt, "unreadable frame");
  }
  CheckBudget(features, maxPixels);
  const PictureSize at{static_cast<std::size_t>(frame.x_offset), static_cast<std::size_t>(frame.y_offset)};
  if (at.Width + static_cast<std::size_t>(features.width) > canvas.Width ||
      at.Height + static_cast<std::size_t>(features.height) > canvas.Height) {
    Fail(PictureFailure::Corrupt, "the first frame reaches past the canvas");
  }
  rows.Start(canvas, 1);
  DecodeRows(MemoryBytes({frame.fragment.bytes, frame.fragment.size}), features, at, rows);
}

}  // namespace

void DecodeWebp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  std::vector<std::uint8_t> header(4096);
  header.resize(file.Read(0, header));
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(header.data(), header.size(), &features) != VP8_STATUS_OK) {
    Fail(PictureFailure::Corrupt, "unreadable header");
  }
  // An animation's features give its canvas, checked before the file is read whole.
  if (features.has_animation) {
    CheckPixelBudget(static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height), maxPixels);
    return DecodeFirstFrame(file, maxPixels, rows);
  }
  CheckBudget(features, maxPixels);
  rows.Start({static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height)}, 1);
  DecodeRows(file, features, {0, 0}, rows);
}

// libwebp's own composition, as browsers do it; it holds the canvas and
// the one before. The frame count and the canvas are checked first.
bool DecodeWebpFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames) {
  std::vector<std::uint8_t> header(4096);
  header.resize(file.Read(0, header));
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(header.data(), header.size(), &features) != VP8_STATUS_OK || !features.has_animation) {
    return false;
  }
  CheckPixelBudget(static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height), maxPixels);
  std::vector<std::uint8_t> bytes(file.Size());
  if (file.Read(0, bytes) != bytes.size()) Fail(PictureFailure::Corrupt, "the file ends early");
  const WebPData data{bytes.data(), bytes.size()};
  {
    const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demuxer(WebPDemux(&data), WebPDemuxDelete);
    if (!demuxer) Fail(PictureFailure::Corrupt, "the animation cannot be read");
    CheckFrameCount(WebPDemuxGetI(demuxer.get(), WEBP_FF_FRAME_COUNT));
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) Fail(PictureFailure::Unsupported, "libwebp is not the one built against");
  options.color_mode = MODE_RGBA;
  const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(WebPAnimDecoderNew(&data, &options),
                                                                                   WebPAnimDecoderDelete);
  if (!decoder) Fail(PictureFailure::Corrupt, "the animation cannot be read");
  WebPAnimInfo info{};
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) Fail(PictureFailure::Corrupt, "the animation cannot be read");
  const PictureSize canvas{info.canvas_width, info.canvas_height};
  int shown = 0;  // the time the previous frame ended, in ms
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    PictureRows& rows = frames.NextFrame();
    std::uint8_t* pixels = nullptr;
    int ends = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &ends))
      Fail(PictureFailure::Corrupt, "a frame cannot be decoded");
    rows.Start(canvas, 1);
    const std::size_t stride = canvas.Width * 4;
    for (std::size_t y = 0; y < canvas.Height; ++y) rows.Row(y, {pixels + y * stride, stride});
    frames.EndFrame(static_cast<unsigned>(std::max(ends - shown, 0)));
    shown = ends;
  }
  if (frames.Count() == 0) Fail(PictureFailure::Corrupt, "the animation has no frame");
  return true;
}
