// talvorin-prepare inside the page: the command's own run, with the
// browser's decoding in place of the command's decoders for all but BMP.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "answer.h"
#include "packed_strings.h"
#include "prepare/bmp_reader.h"
#include "prepare_command/decode/decode_file.h"
#include "prepare_command/run.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int LooksLikeBmpFile(const std::uint8_t* file, std::size_t size) {
  return LooksLikeBmp({file, size});
}

// Runs talvorin-prepare on its arguments. A BMP file is read here, as the
// command reads it; any other picture comes decoded by the browser as
// straight RGBA, top row first (pixels null when the browser could not
// read it). Answers the status, the messages each ended by a line feed,
// the BMP and the output file's name.
EMSCRIPTEN_KEEPALIVE std::uint8_t* Prepare(const char* arguments, int count, const std::uint8_t* file,
                                           std::size_t fileSize, const std::uint8_t* pixels, std::size_t width,
                                           std::size_t height, int japanese) {
  const std::span<const std::uint8_t> fileBytes{file, fileSize};
  const auto decode = [&](const std::string&, const PrepareOptions&) {
    if (LooksLikeBmp(fileBytes)) return DecodeBmp(fileBytes, CommandPixelLimit);
    if (pixels == nullptr) throw DecodeError(DecodeFailure::NotAPicture, "the browser cannot decode it");
    if (width * height > CommandPixelLimit) throw DecodeError(DecodeFailure::TooLarge, "");
    return RgbaPicture{width, height, {pixels, pixels + width * height * 4}};
  };
  const MessageTexts texts{japanese ? MessageLanguage::Japanese : MessageLanguage::English, true};
  const PrepareOutcome outcome = RunPrepare(PackedStrings(arguments, count), decode, texts);
  Answer answer;
  answer.Number(static_cast<std::size_t>(outcome.Status));
  answer.Lines(outcome.Messages);
  answer.Bytes(outcome.Bmp);
  answer.Text(outcome.OutputName);
  return answer.Release();
}
}
