// The format decoders on Windows: the system's own Windows Imaging Component,
// so that the .exe needs no decoder DLLs of its own.
#include <objbase.h>
#include <propidl.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "picture_decoders/apng.h"
#include "picture_decoders/decoders.h"
#include "picture_decoders/orientation.h"

namespace {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using Com = std::unique_ptr<Interface, Releaser>;

std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

void Check(HRESULT result, const char* format, const char* step) {
  if (FAILED(result)) {
    throw PictureError(PictureFailure::Corrupt, std::string(format) + ": " + step + " failed (" + Hex(result) + ")");
  }
}

// COM for the length of one decoding; a thread where COM already runs in
// another mode keeps it.
class ComSession {
 public:
  ComSession() : Result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
    if (FAILED(Result) && Result != RPC_E_CHANGED_MODE) {
      throw PictureError(PictureFailure::Unsupported, "COM cannot start (" + Hex(Result) + ")");
    }
  }
  ~ComSession() {
    if (SUCCEEDED(Result)) CoUninitialize();
  }
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;

 private:
  HRESULT Result;
};

template <class Source>
Com<IWICMetadataQueryReader> MetadataOf(Source& source) {
  IWICMetadataQueryReader* raw = nullptr;
  if (FAILED(source.GetMetadataQueryReader(&raw))) return nullptr;
  return Com<IWICMetadataQueryReader>(raw);
}

// A 16-bit metadata item, or `otherwise` when the system gives none.
UINT Number(IWICMetadataQueryReader* reader, const wchar_t* query, UINT otherwise) {
  if (reader == nullptr) return otherwise;
  PROPVARIANT value;
  PropVariantInit(&value);
  const bool found = SUCCEEDED(reader->GetMetadataByName(query, &value)) && value.vt == VT_UI2;
  const UINT number = found ? value.uiVal : otherwise;
  PropVariantClear(&value);
  return number;
}

// The EXIF orientation (1 to 8) of the frame as the system reads it, or
// the file's own EXIF block's where the system does not expose it (Wine).
int FrameOrientation(IWICBitmapFrameDecode& frame, std::span<const std::uint8_t> file) {
  const Com<IWICMetadataQueryReader> reader = MetadataOf(frame);
  // The property name where the system knows it, the EXIF tag's path otherwise.
  for (const wchar_t* query : {L"System.Photo.Orientation", L"/app1/ifd/{ushort=274}"}) {
    const UINT orientation = Number(reader.get(), query, 0);
    if (orientation >= 1 && orientation <= 8) return static_cast<int>(orientation);
  }
  return JpegFileOrientation(MemoryBytes(file));
}

enum class Layout { AsStored, Oriented };

// The first frame as straight (not premultiplied) RGBA, its size checked
// against the budget before its pixels are asked for, handed over whole:
// the system decodes the frame at once. (Wine's PNG decoder already
// decodes the whole picture when opening it.)
void DecodeWithWic(const ByteSource& source, const char* format, std::size_t maxPixels, Layout layout,
                   PictureRows& rows) {
  if (source.Size() > std::numeric_limits<DWORD>::max()) {
    throw PictureError(PictureFailure::TooLarge, std::string(format) + ": the file is larger than 4 GiB");
  }
  std::vector<std::uint8_t> bytes(source.Size());
  if (source.Read(0, bytes) != bytes.size()) {
    throw PictureError(PictureFailure::Corrupt, std::string(format) + ": the file ends early");
  }
  const std::span<const std::uint8_t> file(bytes);
  const ComSession session;
  IWICImagingFactory* rawFactory = nullptr;
  const HRESULT created = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IWICImagingFactory, reinterpret_cast<void**>(&rawFactory));
  if (FAILED(created)) {
    throw PictureError(PictureFailure::Unsupported, "the Windows Imaging Component is missing (" + Hex(created) + ")");
  }
  const Com<IWICImagingFactory> factory(rawFactory);

  IWICStream* rawStream = nullptr;
  Check(factory->CreateStream(&rawStream), format, "making a stream");
  const Com<IWICStream> stream(rawStream);
  // The stream only reads the bytes.
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size())), format,
        "reading the file");

  IWICBitmapDecoder* rawDecoder = nullptr;
  const HRESULT opened =
      factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, &rawDecoder);
  if (opened == WINCODEC_ERR_COMPONENTNOTFOUND) {
    throw PictureError(PictureFailure::Unsupported, std::string(format) + ": this system has no decoder for it");
  }
  Check(opened, format, "opening the picture");
  const Com<IWICBitmapDecoder> decoder(rawDecoder);

  IWICBitmapFrameDecode* rawFrame = nullptr;
  Check(decoder->GetFrame(0, &rawFrame), format, "reading the first frame");
  const Com<IWICBitmapFrameDecode> frame(rawFrame);
  UINT width = 0;
  UINT height = 0;
  Check(frame->GetSize(&width, &height), format, "reading the size");
  CheckPixelBudget(width, height, maxPixels);

  IWICFormatConverter* rawConverter = nullptr;
  Check(factory->CreateFormatConverter(&rawConverter), format, "making a converter");
  const Com<IWICFormatConverter> converter(rawConverter);
  Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        format, "converting to RGBA");

  RgbaPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Pixels.resize(picture.Width * picture.Height * 4);
  // Within the budget, the stride and the size fit in a UINT.
  Check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.Pixels.size()), picture.Pixels.data()),
        format, "decoding the pixels");
  HandOver(picture, layout == Layout::Oriented ? FrameOrientation(*frame, file) : 1, rows);
}

}  // namespace

void DecodePng(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  DecodeWithWic(BrowserPng(file), "PNG", maxPixels, Layout::AsStored, rows);
}

// The system decodes at full size: no DCT scaling to ask for.
void DecodeJpeg(const ByteSource& file, const PrepareOptions&, std::size_t maxPixels, PictureRows& rows) {
  DecodeWithWic(file, "JPEG", maxPixels, Layout::Oriented, rows);
}

void DecodeWebp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  DecodeWithWic(file, "WebP", maxPixels, Layout::AsStored, rows);
}

// Windows' decoder gives no frames of its own: an animated WebP gives its
// first frame here.
bool DecodeWebpFrames(const ByteSource&, std::size_t, AnimationFrames&) { return false; }
