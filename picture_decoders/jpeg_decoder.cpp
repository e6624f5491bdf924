#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "picture_decoders/decoders.h"
#include "picture_decoders/orientation.h"
#include "picture_decoders/sequential_reader.h"
#include "prepare/prepare.h"

namespace {

// A progressive file may hold any number of scans, each decoded over the
// whole picture; past this many it is taken for a corrupt one.
constexpr int MostScans = 500;

// A progressive file's coefficients are all held until its last scan, two
// bytes for each sample of each component; this many bytes of them keep
// the decoding under 512 MiB.
constexpr std::uint64_t MostCoefficientBytes = 480ull << 20;

// The most pixels of a progressive picture whose components are sampled
// as the file says; a baseline picture needs only a few rows.
std::size_t ProgressivePixelLimit(const jpeg_decompress_struct& info) {
  int widest = 1, tallest = 1;
  std::uint64_t samples = 0;  // per widest x tallest pixels
  for (int i = 0; i < info.num_components; ++i) {
    widest = std::max(widest, info.comp_info[i].h_samp_factor);
    tallest = std::max(tallest, info.comp_info[i].v_samp_factor);
  }
  for (int i = 0; i < info.num_components; ++i) {
    samples += static_cast<std::uint64_t>(info.comp_info[i].h_samp_factor) * info.comp_info[i].v_samp_factor;
  }
  return static_cast<std::size_t>(MostCoefficientBytes * static_cast<std::uint64_t>(widest * tallest) /
                                  (2 * std::max<std::uint64_t>(samples, 1)));
}

// Everything the decoding touches lives here rather than in the frame
// that calls setjmp, so that nothing is left undefined by a longjmp.
struct JpegJob {
  explicit JpegJob(const ByteSource& file) : File(file), Reader(file), Block(BlockSize) {}
  // Allocated here, never inside libjpeg's calls.
  static constexpr std::size_t BlockSize = 64 * 1024;
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Errors{};
  jpeg_progress_mgr Progress{};
  jpeg_source_mgr Source{};
  std::jmp_buf Jump{};
  const ByteSource& File;
  SequentialReader Reader;
  std::vector<std::uint8_t> Block;
  const PrepareOptions* Options = nullptr;
  std::size_t MaxPixels = 0;
  PictureRows* Rows = nullptr;
  int Orientation = 1;
  std::vector<std::uint8_t> Row, Cmyk;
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

// The file is read a block at a time. At its end the decoder's own end
// marker is given, as libjpeg's own sources do, after a warning that
// OnMessage turns into a failure.
void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
  JpegJob& job = JobOf(reinterpret_cast<j_common_ptr>(info));
  std::size_t count = job.Reader.Read(job.Block);
  if (count == 0) {
    WARNMS(info, JWRN_JPEG_EOF);
    job.Block[0] = 0xFF;
    job.Block[1] = JPEG_EOI;
    count = 2;
  }
  info->src->next_input_byte = job.Block.data();
  info->src->bytes_in_buffer = count;
  return TRUE;
}

void SkipSource(j_decompress_ptr info, long count) {
  jpeg_source_mgr& source = *info->src;
  while (count > static_cast<long>(source.bytes_in_buffer)) {
    count -= static_cast<long>(source.bytes_in_buffer);
    FillSource(info);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void EndSource(j_decompress_ptr) {}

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
  JSAMPROW row = job.Cmyk.data();
  jpeg_read_scanlines(&job.Info, &row, 1);
  // Adobe's files store CMYK inverted, as most CMYK JPEGs are written.
  const bool inverted = job.Info.saw_Adobe_marker;
  for (std::size_t x = 0; x < job.Info.output_width; ++x) {
    const std::uint8_t* cmyk = &job.Cmyk[x * 4];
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
  job.Source.init_source = StartSource;
  job.Source.fill_input_buffer = FillSource;
  job.Source.skip_input_data = SkipSource;
  job.Source.resync_to_restart = jpeg_resync_to_restart;
  job.Source.term_source = EndSource;
  info.src = &job.Source;
  jpeg_read_header(&info, TRUE);
  if (jpeg_has_multiple_scans(&info)) job.MaxPixels = std::min(job.MaxPixels, ProgressivePixelLimit(info));
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > job.MaxPixels / info.image_height) {
    job.TooLarge = true;
    return false;
  }
  job.Orientation = JpegFileOrientation(job.File);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  ChooseScale(job);
  jpeg_start_decompress(&info);
  // The orientation is left to the preparation, which reads the rows as
  // stored.
  job.Rows->Start({info.output_width, info.output_height}, job.Orientation);
  job.Row.resize(std::size_t{info.output_width} * 4);
  if (cmyk) job.Cmyk.resize(job.Row.size());
  while (info.output_scanline < info.output_height) {
    const std::size_t y = info.output_scanline;
    std::uint8_t* to = job.Row.data();
    if (cmyk) {
      ReadCmykRow(job, to);
    } else {
      jpeg_read_scanlines(&info, &to, 1);
    }
    job.Rows->Row(y, job.Row);
  }
  return true;
}

}  // namespace

void DecodeJpeg(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels, PictureRows& rows) {
  JpegJob job(file);
  job.Options = &options;
  job.Rows = &rows;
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
  job.Reader.RaiseAnyFailure();
  if (job.TooLarge) CheckPixelBudget(stored.Width, stored.Height, job.MaxPixels);
  if (!done) throw PictureError(PictureFailure::Corrupt, std::string("JPEG: ") + job.Failure);
}
