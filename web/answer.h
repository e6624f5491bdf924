#pragma once
// An answer to the page: one malloc'd block that the page reads and frees,
// made of 32-bit little-endian numbers and length-prefixed byte strings in
// the order each function documents.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Answer {
 public:
  void Number(std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void Bytes(std::span<const std::uint8_t> value) {
    Number(value.size());
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  void Text(std::string_view value) { Bytes({reinterpret_cast<const std::uint8_t*>(value.data()), value.size()}); }
  // Lines as one text, each ended by a line feed.
  void Lines(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    Text(text);
  }
  std::uint8_t* Release() const {
    auto* block = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
    return block;
  }

 private:
  std::vector<std::uint8_t> bytes;
};
