#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a C header for firmware says about its array besides the bytes.
struct ArrayHeader {
  std::string Name;   // the array; in upper case it starts each macro's name
  std::string About;  // one line for the opening comment
  // Macros after NAME_SIZE: NAME_<first> is <second>.
  std::vector<std::pair<std::string, std::string>> Defines;
  std::string AvrAdvice;  // said by the #error when avr-gcc would refuse the array
};

// A C header holding the bytes as a static array, in flash with PROGMEM on
// AVR and __code under SDCC, NAME_SIZE its size: C89 and C++, and several
// translation units may include it. An array larger than avr-gcc takes
// stops an AVR build with a clear #error.
std::string ArrayHeaderText(const ArrayHeader& header, const std::vector<std::uint8_t>& bytes);

// Whether a name can stand for the array: a C identifier.
bool IsArrayName(std::string_view name);

// An array name from a file's stem: each character other than a letter, a
// digit or _ made _, with prefix in front when it would start with a digit
// or be empty.
std::string ArrayNameOf(std::string_view stem, std::string_view prefix);

// The name in upper case, for its macros.
std::string UpperName(const std::string& name);
