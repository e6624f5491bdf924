#include <sys/mman.h>
#include <unistd.h>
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

// libwebp decodes a lossless picture into an ARGB copy of it before any
// row comes out, and holds the whole file meanwhile; this many pixels keep
// that under 64 MiB.
constexpr std::size_t LosslessPixelLimit = 12'000'000;

[[noreturn]] void Fail(DecodeFailure kind, const std::string& detail) { throw DecodeError(kind, "WebP: " + detail); }

// Room for the whole picture's rows, as libwebp writes them, in memory
// that the system provides only where a row lands; rows already handed
// over are given back, so that only those in flight take memory.
class RowWindow {
 public:
  explicit RowWindow(std::size_t bytes) : size_(std::max<std::size_t>(bytes, 1)) {
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<std::uint8_t*>(mapped);
  }
  ~RowWindow() { munmap(bytes_, size_); }
  RowWindow(const RowWindow&) = delete;
  RowWindow& operator=(const RowWindow&) = delete;
  std::uint8_t* Bytes() const { return bytes_; }
  std::size_t Size() const { return size_; }
  // Gives back the whole pages below the offset.
  void Release(std::size_t below) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t end = below / page * page;
    if (end > released_) madvise(bytes_ + released_, end - released_, MADV_DONTNEED);
    released_ = std::max(released_, end);
  }

 private:
  std::size_t size_;
  std::uint8_t* bytes_ = nullptr;
  std::size_t released_ = 0;
};

struct DecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// Decodes one picture's data, read block by block, handing its rows over
// at (left, top) as libwebp finishes them.
template <typename ReadBlock>
void DecodeRows(ReadBlock readBlock, PictureSize size, PictureSize at, PictureRows& rows) {
  const std::size_t stride = size.Width * 4;
  RowWindow window(stride * size.Height);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) Fail(DecodeFailure::Unsupported, "libwebp is not the one built against");
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = window.Bytes();
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = window.Size();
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
      rows.Pixels(at.Height + y, at.Width, 1, {window.Bytes() + y * stride, stride});
    }
    handedOver = std::max(handedOver, static_cast<std::size_t>(std::max(decoded, 0)));
    window.Release(handedOver * stride);
  }
  if (status != VP8_STATUS_OK) Fail(DecodeFailure::Corrupt, "the picture data cannot be decoded");
}

void CheckBudget(const WebPBitstreamFeatures& features, std::size_t maxPixels) {
  const auto width = static_cast<std::size_t>(features.width), height = static_cast<std::size_t>(features.height);
  CheckPixelBudget(width, height, features.format == 2 ? std::min(maxPixels, LosslessPixelLimit) : maxPixels);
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
