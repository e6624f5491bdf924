// Any bytes as a picture file for talvorin-prepare, with options chosen by
// the first three bytes: decoding must fail cleanly or give a picture that
// prepares into a well-formed one-bit BMP of the promised size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "prepare_command/decode/decode_file.h"
#include "prepare_command/run.h"

namespace {

// Far below the command's own limit: the formats that are held whole (WebP,
// progressive JPEG) then take a few MiB at most, well within the 64 MB that
// the fuzzer lets one allocation take, and each input decodes quickly.
constexpr std::size_t FuzzPixelLimit = 1 << 20;

constexpr const char* Sizes[] = {nullptr, "128x64", "1x1", "320x240", "7x3", "96x16"};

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

// The command line that the option bytes stand for.
std::vector<std::string> Arguments(const std::uint8_t* choice, const char* size) {
  constexpr const char* Scales[] = {"fit", "stretch", "none", "fit"};
  constexpr const char* Turns[] = {"0", "90", "180", "270"};
  constexpr const char* Dithers[] = {"none", "floyd-steinberg", "atkinson", "ordered"};
  std::vector<std::string> arguments{"in",
                                     "--scale",
                                     Scales[choice[0] & 3],
                                     "--rotate",
                                     Turns[(choice[0] >> 2) & 3],
                                     "--dither",
                                     Dithers[choice[1] & 3]};
  if (choice[0] & 0x10) arguments.emplace_back("--flip-x");
  if (choice[0] & 0x20) arguments.emplace_back("--flip-y");
  if (choice[0] & 0x40) arguments.emplace_back("--invert");
  if (choice[0] & 0x80) arguments.insert(arguments.end(), {"--background", "black"});
  if (choice[2] != 0) arguments.insert(arguments.end(), {"--threshold", std::to_string(choice[2])});
  if (size != nullptr) arguments.insert(arguments.end(), {"--size", size});
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const char* area = Sizes[(data[1] >> 2) % std::size(Sizes)];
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
  const std::vector<std::uint8_t>& bmp = outcome.Bmp;
  FUZZ_CHECK(bmp.size() >= 62 && bmp[0] == 'B' && bmp[1] == 'M');
  const std::uint32_t width = Read32(bmp, 18), height = Read32(bmp, 22);
  FUZZ_CHECK(width >= 1 && width <= 320 && height >= 1 && height <= 240);
  FUZZ_CHECK(bmp.size() == Read32(bmp, 10) + (width + 31) / 32 * 4 * height);
  if (area != nullptr) FUZZ_CHECK(std::to_string(width) + "x" + std::to_string(height) == area);
  return 0;
}
