#include "font/render/jis_charset.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef TALVORIN_GLIBC_JIS_TABLES
#include "glibc_jis_tables.h"
#else
#include <iconv.h>
#endif

namespace {

#ifdef TALVORIN_GLIBC_JIS_TABLES
// Where there is no glibc (the page), its conversions come as tables written
// from it at build time, so that JIS fonts map the same everywhere.
class ToUnicode {
 public:
  explicit ToUnicode(std::string_view from) {
    if (from == "EUC-JP") {
      table_ = EucJpTable;
    } else if (from == "CP932") {
      table_ = Cp932Table;
    } else {
      throw std::runtime_error("no table for " + std::string(from));
    }
  }

  // The one character the bytes stand for, or 0.
  char32_t operator()(const std::string& bytes) const {
    if (bytes.size() > 2) return 0;
    std::uint16_t sequence = 0;
    for (char byte : bytes) sequence = static_cast<std::uint16_t>(sequence << 8 | static_cast<unsigned char>(byte));
    const auto found = std::lower_bound(table_.begin(), table_.end(), sequence,
                                        [](const auto& entry, std::uint16_t key) { return entry[0] < key; });
    return found != table_.end() && (*found)[0] == sequence ? (*found)[1] : 0;
  }

 private:
  std::span<const std::uint16_t[2]> table_;
};
#else
// One iconv conversion to UTF-32, used for one character at a time.
class ToUnicode {
 public:
  explicit ToUnicode(const char* from) : descriptor_(iconv_open("UTF-32LE", from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv for ") + from);
  }
  ~ToUnicode() { iconv_close(descriptor_); }
  ToUnicode(const ToUnicode&) = delete;
  ToUnicode& operator=(const ToUnicode&) = delete;

  // The one character the bytes stand for, or 0.
  char32_t operator()(std::string bytes) const {
    unsigned char out[8] = {};
    char* in = bytes.data();
    std::size_t inLeft = bytes.size(), outLeft = sizeof out;
    char* outPointer = reinterpret_cast<char*>(out);
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(descriptor_, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != 4) {
      return 0;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  iconv_t descriptor_;
};
#endif

std::string Bytes(std::initializer_list<unsigned> values) {
  std::string bytes;
  for (unsigned value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// The Shift_JIS bytes of a JIS X 0208 row and cell, each 0x21 to 0x7E.
std::string ShiftJis(unsigned row, unsigned cell) {
  const unsigned lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  const unsigned trail = cell + ((row & 1) != 0 ? (cell >= 0x60 ? 0x20 : 0x1F) : 0x7E);
  return Bytes({lead, trail});
}

}  // namespace

JisCharset JisCharsetOf(std::string_view registry) {
  auto startsWith = [&](std::string_view prefix) {
    if (registry.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if ((registry[i] | 0x20) != (prefix[i] | 0x20)) return false;
    }
    return true;
  };
  if (startsWith("jisx0208")) return JisCharset::X0208;
  if (startsWith("jisx0201")) return JisCharset::X0201;
  return JisCharset::None;
}

std::map<char32_t, unsigned> JisCodesByCharacter(JisCharset charset, std::span<const unsigned> codes) {
  std::map<char32_t, unsigned> byCharacter;
  if (charset == JisCharset::None) return byCharacter;
  const ToUnicode eucJp("EUC-JP"), cp932("CP932");
  std::map<char32_t, unsigned> windowsForms;
  for (unsigned code : codes) {
    if (charset == JisCharset::X0201) {
      // EUC-JP's ASCII half, and its katakana after the single shift 0x8E.
      if (code < 0x80) {
        if (char32_t character = eucJp(Bytes({code}))) byCharacter.emplace(character, code);
      } else if (code >= 0xA1 && code <= 0xDF) {
        if (char32_t character = eucJp(Bytes({0x8E, code}))) byCharacter.emplace(character, code);
      }
      continue;
    }
    const unsigned row = code >> 8, cell = code & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) continue;
    const char32_t character = eucJp(Bytes({row | 0x80, cell | 0x80}));
    if (character == 0) continue;
    byCharacter.emplace(character, code);
    const char32_t windows = cp932(ShiftJis(row, cell));
    if (windows != 0 && windows != character) windowsForms.emplace(windows, code);
  }
  // A CP932 form never displaces a character that has a code of its own.
  byCharacter.merge(windowsForms);
  return byCharacter;
}
