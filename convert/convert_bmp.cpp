#include "convert/convert_bmp.h"

#include "convert/mmp_layout.h"
#include "convert/monomap.h"
#include "convert/settings.h"
#include "convert/writer.h"
#include "failures/failures.h"
#include "messages/console_texts.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "runtime/bitmap.h"

namespace {

std::string OutputFileName;

std::string ModeLine() {
  std::string line(Text(Settings.ReverseMode ? TextId::ModeReverse : TextId::ModeNormal));
  line += Text(TextId::ModeLinePrefix);
  line += std::to_string(Settings.BytesPerLine);
  line += Text(TextId::ModeBytes);
  line += Text(Settings.DecimalMode ? TextId::ModeDecimal : TextId::ModeHex);
  line += Text(Settings.MonoMapMode ? TextId::ModeMonoMap : TextId::ModePlain);
  return line;
}

void WriteReport(const TBitmap& bitmap) {
  WriteConsoleLine(std::string(Text(TextId::InputFileLabel)) + Settings.InputFileName);
  WriteConsoleLine(std::string(Text(TextId::OutputFileLabel)) + OutputFileName);
  WriteConsoleLine(ModeLine());
  std::string size(Text(TextId::SizeWidth));
  size += std::to_string(bitmap.Width);
  size += Text(TextId::SizeHeight);
  size += std::to_string(bitmap.Height);
  size += Text(TextId::SizeDots);
  WriteConsoleLine(size);
}

void CheckImage(const TBitmap& bitmap) {
  if (bitmap.PixelFormat != TPixelFormat::pf1bit) throw Exception(std::string(Text(TextId::NotOneBit)));
  if (bitmap.Width > static_cast<std::int32_t>(MmpMaxWidth)) throw Exception(std::string(Text(TextId::TooWide)));
  if (bitmap.Height > static_cast<std::int32_t>(MmpMaxHeight)) throw Exception(std::string(Text(TextId::TooTall)));
}

void WriteSummary() {
  std::string line = std::to_string(TotalByteCount);
  line += Text(TextId::SummaryBytes);
  line += std::to_string(LineNumber);
  line += Text(TextId::SummaryLines);
  WriteConsoleLine(line);
}

}  // namespace

bool ConvertBmp() {
  if (!FileExists(Settings.InputFileName)) {
    WriteConsoleLine(Settings.InputFileName + std::string(Text(TextId::InputMissing)));
    return false;
  }
  OutputFileName = ChangeFileExt(Settings.InputFileName, ".c");
  // Converting would destroy the input.
  if (SameFile(Settings.InputFileName, OutputFileName)) {
    throw Exception(std::string(Text(TextId::SameAsInput)));
  }
  ResetWriter();
  TBitmap bitmap;
  AssignFile(OutputFile, OutputFileName);
  try {
    bitmap.LoadFromFile(Settings.InputFileName);
    Rewrite(OutputFile);
    if (Settings.BytesPerLine == 0) Settings.BytesPerLine = bitmap.Width;
    WriteReport(bitmap);
    CheckImage(bitmap);
    WriteMonoMap(bitmap);
    FinishOutput();
    bitmap = TBitmap{};
    CloseFile(OutputFile);
  } catch (...) {
    bitmap = TBitmap{};
    // A failed run leaves the previous output as it was, and no part of
    // this one, which a build would take for a converted image.
    Discard(OutputFile);
    throw;
  }
  // The output is complete: a failure from here on keeps it.
  WriteSummary();
  return true;
}
