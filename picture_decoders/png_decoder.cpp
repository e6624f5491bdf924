#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "picture_decoders/apng.h"
#include "picture_decoders/decoders.h"
#include "picture_decoders/sequential_reader.h"

namespace {

// Everything the decoding touches lives here rather than in the frame
// that calls setjmp, so that nothing is left undefined by a longjmp.
struct PngJob {
  explicit PngJob(const ByteSource& file) : File(file) {}
  SequentialReader File;
  std::size_t MaxPixels = 0;
  PictureRows* Rows = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::vector<std::uint8_t> Row;
  std::string Failure;
  bool TooLarge = false;
};

void ReadFromFile(png_structp png, png_bytep to, std::size_t count) {
  auto& job = *static_cast<PngJob*>(png_get_io_ptr(png));
  if (job.File.Read({to, count}) != count) png_error(png, "the file ends early");
}

void OnError(png_structp png, png_const_charp message) {
  static_cast<PngJob*>(png_get_error_ptr(png))->Failure = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// 16-bit samples are truncated to 8 bits, as browsers do; palettes, grey
// and tRNS become RGBA, with no gamma or colour-space conversion. Rows go
// over as they are read; those of an interlaced picture pass by pass, each
// holding every few pixels. The data after the pixels is never read, so a
// file cut short after them gives its picture, as in browsers.
bool ReadPng(PngJob& job) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_set_read_fn(job.Png, &job, ReadFromFile);
  png_set_chunk_malloc_max(job.Png, 16 * 1024 * 1024);
  png_read_info(job.Png, job.Info);
  const png_uint_32 width = png_get_image_width(job.Png, job.Info);
  const png_uint_32 height = png_get_image_height(job.Png, job.Info);
  if (width == 0 || height == 0 || width > job.MaxPixels / height) {
    job.TooLarge = true;
    return false;
  }
  const png_byte colourType = png_get_color_type(job.Png, job.Info);
  png_set_strip_16(job.Png);
  png_set_expand(job.Png);
  png_set_gray_to_rgb(job.Png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(job.Png, job.Info, PNG_INFO_tRNS) == 0) {
    png_set_filler(job.Png, 0xFF, PNG_FILLER_AFTER);
  }
  const bool interlaced = png_get_interlace_type(job.Png, job.Info) != PNG_INTERLACE_NONE;
  png_read_update_info(job.Png, job.Info);
  if (png_get_rowbytes(job.Png, job.Info) != std::size_t{width} * 4) png_error(job.Png, "unexpected row layout");
  job.Rows->Start({width, height}, 1);
  job.Row.resize(std::size_t{width} * 4);
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    // libpng passes over an empty pass too.
    if (rows == 0 || columns == 0) continue;
    for (png_uint_32 row = 0; row < rows; ++row) {
      png_read_row(job.Png, job.Row.data(), nullptr);
      if (interlaced) {
        job.Rows->Pixels(PNG_ROW_FROM_PASS_ROW(row, pass), PNG_PASS_START_COL(pass), PNG_PASS_COL_OFFSET(pass),
                         {job.Row.data(), std::size_t{columns} * 4});
      } else {
        job.Rows->Row(row, job.Row);
      }
    }
  }
  return true;
}

}  // namespace

void DecodePng(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  const BrowserPng shown(file);
  PngJob job(shown);
  job.MaxPixels = maxPixels;
  job.Rows = &rows;
  job.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
  if (job.Png != nullptr) job.Info = png_create_info_struct(job.Png);
  if (job.Info == nullptr) {
    png_destroy_read_struct(&job.Png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  bool done = false;
  try {
    done = ReadPng(job);
  } catch (...) {
    png_destroy_read_struct(&job.Png, &job.Info, nullptr);
    throw;
  }
  const png_uint_32 width = png_get_image_width(job.Png, job.Info);
  const png_uint_32 height = png_get_image_height(job.Png, job.Info);
  png_destroy_read_struct(&job.Png, &job.Info, nullptr);
  job.File.RaiseAnyFailure();
  if (job.TooLarge) CheckPixelBudget(width, height, maxPixels);
  if (!done) throw PictureError(PictureFailure::Corrupt, "PNG: " + job.Failure);
}
