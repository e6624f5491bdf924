#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/internal/writer_to_text.h"
#include "convert/monomap.h"
#include "convert/settings.h"
#include "convert/writer.h"
#include "runtime/bitmap.h"
#include "test_image.h"

namespace {

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TBitmap TestBitmap() {
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, TestImageBmp());
  return bitmap;
}

void UseSettings(const TBitmap& bitmap, bool decimal, bool reverse) {
  SetDefaultSettings();
  Settings.DecimalMode = decimal;
  Settings.ReverseMode = reverse;
  Settings.BytesPerLine = bitmap.Width;
}

void LoadFromFile(benchmark::State& state) {
  const std::string path = TempPath("talvorin-bench.bmp");
  std::ofstream(path, std::ios::binary) << TestImageBmp();
  for (auto _ : state) {
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    benchmark::DoNotOptimize(bitmap);
  }
  std::remove(path.c_str());
}
BENCHMARK(LoadFromFile);

// Packing and formatting, without a file: the lines go into memory.
void Pack(benchmark::State& state, bool decimal, bool reverse) {
  const TBitmap bitmap = TestBitmap();
  UseSettings(bitmap, decimal, reverse);
  std::string text;
  for (auto _ : state) {
    ResetWriter(text);
    WriteMonoMap(bitmap);
    FinishOutput();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK_CAPTURE(Pack, hex, false, false);
BENCHMARK_CAPTURE(Pack, decimal, true, false);
BENCHMARK_CAPTURE(Pack, reverse, false, true);

// Formatting alone: the image's values, already packed, into memory.
void Write(benchmark::State& state, bool decimal) {
  const TBitmap bitmap = TestBitmap();
  UseSettings(bitmap, decimal, false);
  std::vector<std::uint8_t> values;
  for (std::int32_t i = 0; i < 4 + bitmap.Width * ((bitmap.Height + 7) / 8); ++i) {
    values.push_back(static_cast<std::uint8_t>(i * 37));
  }
  std::string text;
  for (auto _ : state) {
    ResetWriter(text);
    for (const std::uint8_t value : values) PutByte(value);
    FinishOutput();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK_CAPTURE(Write, hex, false);
BENCHMARK_CAPTURE(Write, decimal, true);

// Packs the test image and writes it to a file, as a conversion run does.
void PackAndWriteFile(benchmark::State& state, bool decimal) {
  const TBitmap bitmap = TestBitmap();
  UseSettings(bitmap, decimal, false);
  const std::string path = TempPath("talvorin-bench.c");
  for (auto _ : state) {
    ResetWriter();
    AssignFile(OutputFile, path);
    Rewrite(OutputFile);
    WriteMonoMap(bitmap);
    FinishOutput();
    CloseFile(OutputFile);
  }
  state.counters["values"] = TotalByteCount;
  std::remove(path.c_str());
}
BENCHMARK_CAPTURE(PackAndWriteFile, hex, false);
BENCHMARK_CAPTURE(PackAndWriteFile, decimal, true);

}  // namespace

BENCHMARK_MAIN();
