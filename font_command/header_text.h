#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A C header holding the font table as the array name: static, in flash
// with PROGMEM on AVR and __code under SDCC, NAME_SIZE its size, and an
// #error on AVR when avr-gcc would refuse the array. about is one line for
// the opening comment.
std::string FontHeaderText(const std::string& name, const std::string& about, const std::vector<std::uint8_t>& table);
