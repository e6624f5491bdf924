#include "font/render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "font/render/jis_charset.h"
#include "font/render/sfnt_extent.h"

namespace {

struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

// A font opened at the size, with how its characters are looked up.
struct OpenFont {
  const FontFile* File = nullptr;
  Face Handle;
  // For a JIS font, each character's raw code; otherwise codes are Unicode.
  std::optional<std::map<char32_t, unsigned>> JisCodes;

  unsigned GlyphIndex(char32_t character) const {
    if (!JisCodes) return FT_Get_Char_Index(Handle.get(), character);
    const auto code = JisCodes->find(character);
    return code == JisCodes->end() ? 0 : FT_Get_Char_Index(Handle.get(), code->second);
  }
};

// A glyph as rendered, cut to its ink, placed against the pen and baseline.
struct InkGlyph {
  FontGlyph Glyph;  // Top still unset
  int RowsAboveBaseline = 0;
};

FontError Failure(const FontFile& file, const std::string& what) { return FontError(file.Name + ": " + what); }

void SelectSize(const FontFile& file, FT_Face face, int pixelSize) {
  if (FT_IS_SCALABLE(face)) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
      throw Failure(file, "cannot be set to " + std::to_string(pixelSize) + " px");
    }
    return;
  }
  std::string sizes;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const int size = static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6);
    if (size == pixelSize && FT_Select_Size(face, i) == 0) return;
    // Appended in place: GCC 12 cannot bound a C string inserted at the
    // front of a temporary and warns of an overflow that cannot happen.
    if (!sizes.empty()) sizes += ", ";
    sizes += std::to_string(size);
    sizes += " px";
  }
  throw Failure(file, "no " + std::to_string(pixelSize) + " px size; it has " + (sizes.empty() ? "none" : sizes));
}

std::optional<std::map<char32_t, unsigned>> JisCodesOf(FT_Face face) {
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr) return std::nullopt;
  const JisCharset charset = JisCharsetOf(registry);
  if (charset == JisCharset::None || face->num_charmaps == 0) return std::nullopt;
  FT_Set_Charmap(face, face->charmaps[0]);
  std::vector<unsigned> codes;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
    codes.push_back(static_cast<unsigned>(code));
  }
  return JisCodesByCharacter(charset, codes);
}

OpenFont Open(FT_Library library, const FontFile& file, int pixelSize) {
  if (SfntIsTruncated(file.Bytes)) throw Failure(file, "truncated font: a table lies past the end of the file");
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, file.Bytes.data(), static_cast<FT_Long>(file.Bytes.size()), 0, &face) != 0) {
    throw Failure(file, "not a font that can be read (BDF, PCF, TrueType or OpenType), or a truncated one");
  }
  OpenFont font{&file, Face(face), std::nullopt};
  SelectSize(file, face, pixelSize);
  font.JisCodes = JisCodesOf(face);
  if (!font.JisCodes && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    throw Failure(file, "has neither a Unicode nor a JIS character map");
  }
  return font;
}

bool InkAt(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (line[column >> 3] & (0x80 >> (column & 7))) != 0;
  return line[column] >= 128;
}

InkGlyph Render(const OpenFont& font, unsigned glyphIndex, char32_t character) {
  FT_Face face = font.Handle.get();
  if (FT_Load_Glyph(face, glyphIndex, FontLoadFlags()) != 0) {
    throw Failure(*font.File, "damaged or truncated font: a glyph cannot be loaded");
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    throw Failure(*font.File, "a glyph comes in a pixel mode other than one-bit or grey");
  }
  // A bitmap font may give a glyph a size and no pixels at all.
  if (bitmap.buffer == nullptr && bitmap.rows > 0 && bitmap.width > 0) {
    throw Failure(*font.File, "damaged or truncated font: a glyph has a size but no pixels");
  }
  unsigned top = bitmap.rows, bottom = 0, left = bitmap.width, right = 0;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned column = 0; column < bitmap.width; ++column) {
      if (!InkAt(bitmap, row, column)) continue;
      top = std::min(top, row);
      bottom = std::max(bottom, row + 1);
      left = std::min(left, column);
      right = std::max(right, column + 1);
    }
  }
  InkGlyph ink;
  FontGlyph& glyph = ink.Glyph;
  glyph.CodePoint = character;
  glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (top < bottom) {
    glyph.Width = static_cast<int>(right - left);
    glyph.Height = static_cast<int>(bottom - top);
    glyph.Left = slot->bitmap_left + static_cast<int>(left);
    ink.RowsAboveBaseline = slot->bitmap_top - static_cast<int>(top);
    for (unsigned row = top; row < bottom; ++row) {
      for (unsigned column = left; column < right; ++column) glyph.Pixels.push_back(InkAt(bitmap, row, column));
    }
  }
  return ink;
}

}  // namespace

int FontLoadFlags() { return FT_LOAD_RENDER | FT_LOAD_TARGET_MONO; }

RenderedCharacters RenderCharacters(std::span<const FontFile> fonts, int pixelSize,
                                    std::span<const char32_t> characters) {
  FT_Library handle = nullptr;
  if (FT_Init_FreeType(&handle) != 0) throw FontError("FreeType cannot start");
  const Library library(handle);
  std::vector<OpenFont> open;
  int ascent = 0, descent = 0;
  for (const FontFile& file : fonts) {
    open.push_back(Open(handle, file, pixelSize));
    const FT_Size_Metrics& metrics = open.back().Handle->size->metrics;
    ascent = std::max(ascent, static_cast<int>((metrics.ascender + 63) >> 6));
    descent = std::max(descent, static_cast<int>(-(metrics.descender >> 6)));
  }

  std::vector<char32_t> chosen(characters.begin(), characters.end());
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  RenderedCharacters result;
  std::vector<InkGlyph> rendered;
  for (char32_t character : chosen) {
    const auto font = std::find_if(open.begin(), open.end(),
                                   [&](const OpenFont& candidate) { return candidate.GlyphIndex(character) != 0; });
    if (font == open.end()) {
      result.Missing.push_back(character);
      continue;
    }
    rendered.push_back(Render(*font, font->GlyphIndex(character), character));
    const InkGlyph& ink = rendered.back();
    if (ink.Glyph.Height > 0) {
      ascent = std::max(ascent, ink.RowsAboveBaseline);
      descent = std::max(descent, ink.Glyph.Height - ink.RowsAboveBaseline);
    }
  }
  result.Set.Ascent = ascent;
  result.Set.LineHeight = ascent + descent;
  for (InkGlyph& ink : rendered) {
    if (ink.Glyph.Height > 0) ink.Glyph.Top = ascent - ink.RowsAboveBaseline;
    result.Set.Glyphs.push_back(std::move(ink.Glyph));
  }
  return result;
}
