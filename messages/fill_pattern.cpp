#include "messages/fill_pattern.h"

// '%' never occurs as a CP932 trail byte, so a byte scan is safe.
namespace {

template <typename Args>
std::string Fill(std::string_view pattern, const Args& args) {
  std::string result;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && next != args.end()) {
      result += *next++;
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

}  // namespace

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> args) {
  return Fill(pattern, args);
}

std::string FillPattern(std::string_view pattern, std::span<const std::string> args) { return Fill(pattern, args); }
