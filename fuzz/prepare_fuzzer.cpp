// Any bytes as a picture file for talvorin-prepare, with options of its
// option table chosen by the first three bytes: decoding must fail cleanly
// or give a picture that prepares into a well-formed one-bit BMP of the
// promised size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "picture_decoders/decode_file.h"
#include "prepare_command/option_table.h"
#include "prepare_command/run.h"

namespace {

// Far below the command's own limit: the formats that are held whole (WebP,
// progressive JPEG) then take a few MiB at most, well within the 64 MB that
// the fuzzer lets one allocation take, and each input decodes quickly.
constexpr std::size_t FuzzPixelLimit = 1 << 20;

// The preparation, behind checks that a decoder keeps to its side: one
// start within the limit, then pixels inside the picture.
class CheckedRows final : public PictureRows {
 public:
  explicit CheckedRows(PictureRows& rows) : rows_(rows) {}
  void Start(PictureSize stored, int orientation) override {
    FUZZ_CHECK(size_.Width == 0 && size_.Height == 0);
    FUZZ_CHECK(stored.Width * stored.Height <= FuzzPixelLimit);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);
    size_ = stored;
    rows_.Start(stored, orientation);
  }
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override {
    FUZZ_CHECK(y < size_.Height && step >= 1 && rgba.size() % 4 == 0 && !rgba.empty());
    FUZZ_CHECK(first + (rgba.size() / 4 - 1) * step < size_.Width);
    rows_.Pixels(y, first, step, rgba);
  }

 private:
  PictureRows& rows_;
  PictureSize size_;
};

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The command line that the option bytes stand for: each option that
// shapes the picture, in or out, with one of its values, as a generator
// seeded by the bytes picks them. Sets size to the --size given, if any.
std::vector<std::string> Arguments(const std::uint8_t* choice, std::string& size) {
  std::uint32_t state = choice[0] | choice[1] << 8 | choice[2] << 16;
  std::vector<std::string> arguments{"in"};
  for (const PrepareOption& option : PrepareOptionTable()) {
    state = state * 1103515245 + 12345;
    if (!option.Shapes || (state >> 16 & 3) == 0) continue;
    arguments.emplace_back(option.Name);
    if (option.Value == OptionValue::None) continue;
    arguments.push_back(OptionValueFor(option, state >> 18));
    if (option.Name == "--size") size = arguments.back();
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::string area;
  const std::vector<std::string> arguments = Arguments(data, area);
  const std::span<const std::uint8_t> file(data + 3, size - 3);
  const PictureDecoder decode = [file](const std::string&, const PrepareOptions& options, PictureRows& rows) {
    CheckedRows checked(rows);
    DecodePictureFile(MemoryBytes(file), options, FuzzPixelLimit, checked);
  };
  const PrepareOutcome outcome = RunPrepare(arguments, decode, MessageTexts{});
  FUZZ_CHECK(outcome.Status == 0 || outcome.Status == 1);
  FUZZ_CHECK(outcome.Messages.size() == 1);
  FUZZ_CHECK(outcome.Messages[0].starts_with(outcome.Status == 0 ? outcome.OutputName : "in: "));
  if (outcome.Status != 0) return 0;
  const std::vector<std::uint8_t>& bmp = outcome.File;
  FUZZ_CHECK(bmp.size() >= 62 && bmp[0] == 'B' && bmp[1] == 'M');
  const std::uint32_t width = Read32(bmp, 18), height = Read32(bmp, 22);
  FUZZ_CHECK(width >= 1 && width <= 320 && height >= 1 && height <= 240);
  FUZZ_CHECK(bmp.size() == Read32(bmp, 10) + (width + 31) / 32 * 4 * height);
  if (!area.empty()) FUZZ_CHECK(std::to_string(width) + "x" + std::to_string(height) == area);
  return 0;
}
