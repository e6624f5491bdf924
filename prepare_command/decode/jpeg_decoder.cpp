#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "prepare/prepare.h"
#include "prepare_command/decode/decode_file.h"
#include "prepare_command/decode/decoders.h"
#include "prepare_command/decode/orientation.h"

namespace {

// A progressive file may hold any number of scans, each decoded over the
// whole picture; past this many it is taken for a corrupt one.
constexpr int MostScans = 500;

// Everything the decoding touches lives here rather than in the frame
// that calls setjmp, so that nothing is left undefined by a longjmp.
struct JpegJob {
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Errors{};
  jpeg_progress_mgr Progress{};
  std::jmp_buf Jump{};
  std::span<const std::uint8_t> File;
  const PrepareOptions* Options = nullptr;
  std::size_t MaxPixels = 0;
  int Orientation = 1;
  RgbaPicture Picture;
  std::vector<std::uint8_t> Row;
  char Failure[JMSG_LENGTH_MAX] = {};
  bool TooLarge = false;
};

JpegJob& JobOf(j_common_ptr info) { return *static_cast<JpegJob*>(info->client_data); }

[[noreturn]] void OnError(j_common_ptr info) {
  JpegJob& job = JobOf(info);
  info->err->format_message(info, job.Failure);
  std::longjmp(job.Jump, 1);
}

// A file that ends early would be filled out with grey; it fails instead.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void OnProgress(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > MostScans) {
    std::snprintf(JobOf(info).Failure, JMSG_LENGTH_MAX, "more than %d scans", MostScans);
    std::longjmp(JobOf(info).Jump, 1);
  }
}

// The DCT scale, in eighths, that gives the smallest picture still no
// smaller than twice what the preparation makes of it. Without scaling
// the pixels are kept one to one, so the full size it is.
void ChooseScale(JpegJob& job) {
  jpeg_decompress_struct& info = job.Info;
  info.scale_num = 8;
  info.scale_denom = 8;
  if (job.Options->Scale == ScaleMode::None) return;
  // The preparation's own size, in the stored picture's axes.
  const bool swapped = SwapsSides(job.Orientation) != (job.Options->QuarterTurns % 2 == 1);
  const PictureSize stored{info.image_width, info.image_height};
  const PictureSize turned = swapped ? PictureSize{stored.Height, stored.Width} : stored;
  const PictureSize wanted = ScaledSize(turned, *job.Options);
  const PictureSize need =
      swapped ? PictureSize{wanted.Height * 2, wanted.Width * 2} : PictureSize{wanted.Width * 2, wanted.Height * 2};
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= need.Width && info.output_height >= need.Height) return;
  }
}

void ReadCmykRow(JpegJob& job, std::uint8_t* to) {
  JSAMPROW row = job.Row.data();
  jpeg_read_scanlines(&job.Info, &row, 1);
  // Adobe's files store CMYK inverted, as most CMYK JPEGs are written.
  const bool inverted = job.Info.saw_Adobe_marker;
  for (std::size_t x = 0; x < job.Info.output_width; ++x) {
    const std::uint8_t* cmyk = &job.Row[x * 4];
    const unsigned k = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255 - cmyk[c];
      to[x * 4 + c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
    }
    to[x * 4 + 3] = 255;
  }
}

bool ReadJpeg(JpegJob& job) {
  if (setjmp(job.Jump)) return false;
  jpeg_decompress_struct& info = job.Info;
  jpeg_create_decompress(&info);
  info.client_data = &job;
  info.progress = &job.Progress;
  jpeg_mem_src(&info, job.File.data(), static_cast<unsigned long>(job.File.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > job.MaxPixels / info.image_height) {
    job.TooLarge = true;
    return false;
  }
  job.Orientation = JpegFileOrientation(job.File);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  ChooseScale(job);
  jpeg_start_decompress(&info);
  const std::size_t width = info.output_width;
  job.Picture.Width = width;
  job.Picture.Height = info.output_height;
  job.Picture.Pixels.resize(width * info.output_height * 4);
  if (cmyk) job.Row.resize(width * 4);
  while (info.output_scanline < info.output_height) {
    std::uint8_t* to = job.Picture.Pixels.data() + std::size_t{info.output_scanline} * width * 4;
    if (cmyk) {
      ReadCmykRow(job, to);
    } else {
      jpeg_read_scanlines(&info, &to, 1);
    }
  }
  return true;
}

}  // namespace

RgbaPicture DecodeJpeg(std::span<const std::uint8_t> file, const PrepareOptions& options, std::size_t maxPixels) {
  JpegJob job;
  job.File = file;
  job.Options = &options;
  job.MaxPixels = maxPixels;
  job.Info.err = jpeg_std_error(&job.Errors);
  job.Errors.error_exit = OnError;
  job.Errors.emit_message = OnMessage;
  job.Progress.progress_monitor = OnProgress;
  bool done = false;
  try {
    done = ReadJpeg(job);
  } catch (...) {
    jpeg_destroy_decompress(&job.Info);
    throw;
  }
  const PictureSize stored{job.Info.image_width, job.Info.image_height};
  jpeg_destroy_decompress(&job.Info);
  if (job.TooLarge) CheckPixelBudget(stored.Width, stored.Height, maxPixels);
  if (!done) throw DecodeError(DecodeFailure::Corrupt, std::string("JPEG: ") + job.Failure);
  return Orient(std::move(job.Picture), job.Orientation);
}
